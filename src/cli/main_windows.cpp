// The command line on Windows: arguments as UTF-16 from the system, turned
// into UTF-8; standard input and output as raw bytes.

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/WinBytes.h"
#include "text/Utf16.h"

int wmain(int argc, wchar_t** argv)
{
    HandleSource in(GetStdHandle(STD_INPUT_HANDLE));
    HandleSink out(GetStdHandle(STD_OUTPUT_HANDLE));
    HandleSink err(GetStdHandle(STD_ERROR_HANDLE));
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.push_back(utf16::ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
        return RunCommandLine(args, in, out, err);
    } catch (const std::exception&) {
        return ReportUncaught(err);
    }
}
