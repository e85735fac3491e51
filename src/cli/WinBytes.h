#pragma once

// Standard input and output of the command line on Windows, over the
// process's handles: bytes as they stand (no text-mode line ends), so the
// batch writes exactly what it writes on Linux. Text for a console is
// written as UTF-16, so Japanese shows whatever the console's code page.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "batch/ByteStreams.h"
#include "cli/CommandInput.h"

// Why a read or write failed, worded as on Linux where the cause is the
// same (a full disk, a closed pipe).
std::string DescribeWindowsError(DWORD error);

class HandleSource : public CommandInput {
public:
    explicit HandleSource(HANDLE handle);
    std::optional<std::size_t> Read(char* data, std::size_t size) override;
    std::string FailureReason() const override { return DescribeWindowsError(error_); }
    bool CanRewind() const override;
    bool Rewind() override;

private:
    HANDLE handle_;
    DWORD error_ = 0;
    std::optional<LARGE_INTEGER> start_;  // where reading began, in a file
};

class HandleSink : public ByteSink {
public:
    explicit HandleSink(HANDLE handle);
    bool Write(std::string_view bytes) override;
    std::string FailureReason() const override { return DescribeWindowsError(error_); }

private:
    bool WriteToConsole(std::string_view bytes);

    HANDLE handle_;
    bool console_ = false;
    std::string pending_;  // a UTF-8 character cut by the end of a write
    DWORD error_ = 0;
};
