#pragma once

#include <string>
#include <vector>

#include "catalogue/SearchConditions.h"

// Every set of window choices (with "no addition" as nothing chosen) whose
// search composes `name`. Empty for the addition-only rows, which no search
// composes.
std::vector<TSearchConditions> ChoicesComposing(const std::string& name);

// One line describing the choices, in the window's own wording.
std::string DescribeChoices(const TSearchConditions& conditions);
