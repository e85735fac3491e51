/*
 * Puts buffered C++ streams on top of file descriptors and keeps the errno that stopped them.
 * Output collects in the put area until overflow, a large xsputn or a flush sends it through
 * WriteAll; input comes through ReadSome, either into the buffer or straight to the caller. The
 * two functions at the end look behind a stream for that errno. Neither buffer closes its
 * descriptor.
 */
#include "cli/FdStreams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

FdOutBuf::FdOutBuf(int fd, std::size_t size)
    : fd_(fd)
    , buffer_(size)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The result is dropped here, so a caller that must know of a failed write has to flush and look
// at Error() first.
FdOutBuf::~FdOutBuf() { sync(); }

bool FdOutBuf::WriteAll(const char* data, std::size_t n)
{
    if (error_ != 0) return false;
    while (n > 0) {
        const ssize_t written = ::write(fd_, data, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

int FdOutBuf::sync()
{
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = WriteAll(pbase(), pending);
    // The put area is emptied even after a failure. The error sticks in WriteAll, so keeping the
    // bytes would gain nothing.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok ? 0 : -1;
}

FdOutBuf::int_type FdOutBuf::overflow(int_type c)
{
    if (sync() != 0) return traits_type::eof();
    // A call with eof asks for a flush alone and stores no character. not_eof then makes the
    // return value differ from eof, which would mean failure.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FdOutBuf::xsputn(const char* data, std::streamsize n)
{
    const auto room = static_cast<std::streamsize>(epptr() - pptr());
    if (n <= room) {
        std::memcpy(pptr(), data, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    // Buffered bytes must go out first to keep the order. With 65000 of 65536 bytes pending, 1000
    // more exceed the room of 536, so the 65000 are written, then the 1000 directly from the
    // caller's memory.
    if (sync() != 0) return 0;
    return WriteAll(data, static_cast<std::size_t>(n)) ? n : 0;
}

FdInBuf::FdInBuf(int fd, std::size_t size)
    : fd_(fd)
    , buffer_(size)
{
    // An empty get area makes the first read call underflow.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

// Reads what the descriptor gives, 0 at the end of input. A failure is
// thrown, which the stream turns into badbit; one that comes after some
// bytes of the same call waits for the next call, so those bytes count.
std::size_t FdInBuf::ReadSome(char* data, std::size_t n, bool gotSome)
{
    // Raises a failure held back by an earlier call, without touching the descriptor again.
    if (error_ != 0) throw std::runtime_error("read failed");
    while (true) {
        const ssize_t got = ::read(fd_, data, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        error_ = errno;
        if (gotSome) return 0;
        throw std::runtime_error("read failed");
    }
}

FdInBuf::int_type FdInBuf::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::size_t got = ReadSome(buffer_.data(), buffer_.size(), false);
    // At the end of input got is 0, which leaves the get area empty.
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize FdInBuf::xsgetn(char* data, std::streamsize n)
{
    std::streamsize done = 0;
    // What is buffered first, then large reads straight into the caller's memory.
    const auto buffered = std::min<std::streamsize>(n, egptr() - gptr());
    if (buffered > 0) {
        std::memcpy(data, gptr(), static_cast<std::size_t>(buffered));
        gbump(static_cast<int>(buffered));
        done = buffered;
    }
    while (done < n) {
        // A pipe may give less than asked, so reading goes on until n bytes or the end. Passing
        // done > 0 lets ReadSome end this call quietly on an error when there are bytes to hand
        // over.
        const std::size_t got = ReadSome(data + done, static_cast<std::size_t>(n - done), done > 0);
        if (got == 0) break;
        done += static_cast<std::streamsize>(got);
    }
    return done;
}

std::string ReadFailureReason(const std::istream& in)
{
    if (const auto* buf = dynamic_cast<const FdInBuf*>(in.rdbuf()); buf != nullptr && buf->Error() != 0)
        return std::strerror(buf->Error());
    return "the input stream failed";
}

std::string WriteFailureReason(const std::ostream& out)
{
    if (const auto* buf = dynamic_cast<const FdOutBuf*>(out.rdbuf()); buf != nullptr && buf->Error() != 0)
        return std::strerror(buf->Error());
    return "the output stream failed";
}
