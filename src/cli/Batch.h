#pragma once

#include <iosfwd>

#include "cli/TextEncoding.h"

// Looks up every record of a CSV stream and writes it back with the columns
// status, code, name, units and message added. Returns the exit status: 0
// when every record came out ok or warning, 1 when any came out error, 2
// when the input has no header line.
int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, TTextEncoding encoding);
