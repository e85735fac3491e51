#pragma once

// Where the batch reads its input and writes its output. The engine knows
// no files: the command line gives it its file descriptors, the page its
// worker's buffers, the tests strings.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `data`: how many came, 0 at the end of the
    // input, nothing when the read failed (FailureReason tells why).
    virtual std::optional<std::size_t> Read(char* data, std::size_t size) = 0;
    // Why the last read failed, as a phrase ("Input/output error").
    virtual std::string FailureReason() const = 0;
};

// A source that can start over, for reading a file twice: once to tell its
// encoding, once to run the batch.
class RewindableSource : public ByteSource {
public:
    // Back to where reading began; false when it cannot go back.
    virtual bool Rewind() = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes every byte, or false when the write failed (FailureReason tells why).
    virtual bool Write(std::string_view bytes) = 0;
    virtual std::string FailureReason() const = 0;
};

// The input held in memory.
class StringSource : public RewindableSource {
public:
    explicit StringSource(std::string_view text)
        : text_(text)
    {
    }
    std::optional<std::size_t> Read(char* data, std::size_t size) override
    {
        const std::size_t n = std::min(size, text_.size() - at_);
        text_.copy(data, n, at_);
        at_ += n;
        return n;
    }
    std::string FailureReason() const override { return {}; }
    bool Rewind() override
    {
        at_ = 0;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The output gathered in memory.
class StringSink : public ByteSink {
public:
    bool Write(std::string_view bytes) override
    {
        text_ += bytes;
        return true;
    }
    std::string FailureReason() const override { return {}; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
