#pragma once

#include <string>

// The user's regional thousands separator, in UTF-8 whatever the system's
// own encoding (empty when the setting groups no digits).
std::string UserThousandsSeparator();
