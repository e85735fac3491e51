#pragma once

// The condition cells a batch file's columns hold are the condition layer's.
#include "conditions/ConditionFields.h"
