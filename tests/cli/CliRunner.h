#pragma once

// Runs the real command-line program through the shell, as a user's script
// would, and collects its exit status and both output streams.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace cli_test {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/ippatsumaru-cli-test-" + std::to_string(getpid()) + "-" +
           name;
}

// Runs a shell pipeline in which $CLI is the program under test.
inline Outcome Shell(const std::string& pipeline, const std::string& input = "")
{
    const std::string in = TempPath("in"), out = TempPath("out"), err = TempPath("err");
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "CLI='" CLI_PATH "'; LC_ALL=C.UTF-8; export LC_ALL; (" + pipeline + ") < '" + in +
                                "' > '" + out + "' 2> '" + err + "'";
    const int raw = std::system(command.c_str());
    Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

inline Outcome Cli(const std::string& args, const std::string& input = "") { return Shell("\"$CLI\" " + args, input); }

}  // namespace cli_test
