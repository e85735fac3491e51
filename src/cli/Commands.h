#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The subcommands of ippatsumaru-cli; each returns the process exit status.
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
