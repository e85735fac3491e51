/*
 * Reads and writes raw bytes on file descriptors, keeping the errno of a failure for FailureReason
 * to word later. Neither class closes its descriptor.
 */
#include "cli/FdBytes.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

}  // namespace

FdSource::FdSource(int fd)
    : fd_(fd)
    , start_(::lseek(fd, 0, SEEK_CUR))
{
}

std::optional<std::size_t> FdSource::Read(char* data, std::size_t size)
{
    while (true) {
        const ssize_t got = ::read(fd_, data, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        error_ = errno;
        return std::nullopt;
    }
}

std::string FdSource::FailureReason() const { return Reason(error_); }

bool FdSource::Rewind()
{
    // The target is the offset found at construction, not 0, so input handed over partly read goes
    // back to where this reader began.
    if (start_ >= 0 && ::lseek(fd_, static_cast<off_t>(start_), SEEK_SET) == start_) return true;
    error_ = start_ >= 0 ? errno : ESPIPE;
    return false;
}

FdSink::FdSink(int fd)
    : fd_(fd)
{
}

bool FdSink::Write(std::string_view bytes)
{
    // The first failure sticks, so no later bytes can follow a gap in the output.
    if (error_ != 0) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        // A write may take fewer bytes than offered; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FdSink::FailureReason() const { return Reason(error_); }
