#pragma once

#include <vector>

#include "catalogue/SearchConditions.h"

// Every set of choices the window offers, with the kind's own fields only:
// "no addition" as nothing chosen, band 8 with 240 minutes (the fewest it
// accepts), no two-carers box for hospital rides.
std::vector<TSearchConditions> WindowChoices();
