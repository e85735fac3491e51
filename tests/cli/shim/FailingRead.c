// Preloaded into the command line by the tests: standard input gives
// FAIL_READ_AFTER bytes, then every read fails with EIO, as a failing disk
// or a dropped network share would.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

ssize_t read(int fd, void* buffer, size_t count)
{
    static ssize_t (*real_read)(int, void*, size_t);
    static long long budget = -2;
    if (real_read == NULL) real_read = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    if (fd != 0) return real_read(fd, buffer, count);
    if (budget == -2) {
        const char* after = getenv("FAIL_READ_AFTER");
        budget = after != NULL ? atoll(after) : -1;
    }
    if (budget < 0) return real_read(fd, buffer, count);
    if (budget == 0) {
        errno = EIO;
        return -1;
    }
    if ((long long)count > budget) count = (size_t)budget;
    const ssize_t got = real_read(fd, buffer, count);
    if (got > 0) budget -= got;
    return got;
}
