#pragma once

// Standard input and output as streams that remember why a read or a write
// failed, so that the command can say so (disk full, closed pipe ...). A
// failed read sets the stream's badbit, which a plain end of input never does.

#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd, std::size_t size = 1 << 16);
    ~FdOutBuf() override;
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* data, std::streamsize n) override;

private:
    bool WriteAll(const char* data, std::size_t n);
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

class FdInBuf : public std::streambuf {
public:
    explicit FdInBuf(int fd, std::size_t size = 1 << 16);
    int Error() const { return error_; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* data, std::streamsize n) override;

private:
    std::size_t ReadSome(char* data, std::size_t n, bool gotSome);
    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

// Why the stream failed, as a sentence fragment ("No space left on device");
// a generic phrase for streams that do not know.
std::string ReadFailureReason(const std::istream& in);
std::string WriteFailureReason(const std::ostream& out);
