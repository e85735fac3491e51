#pragma once

// Standard input and output as the batch's byte source and sinks, over
// file descriptors. A failure keeps its cause (errno) for the message
// ("No space left on device", "Broken pipe").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "batch/ByteStreams.h"
#include "cli/CommandInput.h"

class FdSource : public CommandInput {
public:
    explicit FdSource(int fd);
    std::optional<std::size_t> Read(char* data, std::size_t size) override;
    std::string FailureReason() const override;
    bool CanRewind() const override { return start_ >= 0; }
    bool Rewind() override;

private:
    int fd_;
    int error_ = 0;
    long long start_ = -1;  // the offset reading began at; -1 when it cannot seek
};

class FdSink : public ByteSink {
public:
    explicit FdSink(int fd);
    bool Write(std::string_view bytes) override;
    std::string FailureReason() const override;

private:
    int fd_;
    int error_ = 0;
};
