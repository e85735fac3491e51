#include <unistd.h>

#include <csignal>

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/FdStreams.h"

int main(int argc, char** argv)
{
    // A reader that closes the output early (head, a crashed script) is
    // told as every failed write is: a message and exit status 2, not a
    // silent end by signal.
    std::signal(SIGPIPE, SIG_IGN);
    FdInBuf inBuf(STDIN_FILENO);
    FdOutBuf outBuf(STDOUT_FILENO);
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return RunCommandLine(args, in, out, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "ippatsumaru-cli: out of memory; a record may be too large (see batch --max-record-bytes)\n";
    } catch (const std::exception& e) {
        std::cerr << "ippatsumaru-cli: " << e.what() << "\n";
    }
    return 2;
}
