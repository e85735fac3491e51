#pragma once

#include <string>
#include <vector>

#include "batch/ByteStreams.h"
#include "cli/CommandInput.h"

// The subcommands of ippatsumaru-cli, over the program's standard input,
// output and error; each returns the process exit status. Every text is
// written as UTF-8.
int RunCommandLine(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err);

// For a main's catch block: says what the exception in flight was, on
// `err`, and gives the exit status of a failed run.
int ReportUncaught(ByteSink& err);
