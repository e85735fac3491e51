#include <unistd.h>

#include <csignal>
#include <exception>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/FdBytes.h"

int main(int argc, char** argv)
{
    // A reader that closes the output early (head, a crashed script) is
    // told as every failed write is: a message and exit status 2, not a
    // silent end by signal.
    std::signal(SIGPIPE, SIG_IGN);
    FdSource in(STDIN_FILENO);
    FdSink out(STDOUT_FILENO);
    FdSink err(STDERR_FILENO);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return RunCommandLine(args, in, out, err);
    } catch (const std::exception&) {
        return ReportUncaught(err);
    }
}
