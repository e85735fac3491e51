#include "text/Simd.h"

#include <atomic>

namespace simd {

namespace {

std::atomic<bool> allowed{true};

bool HasWide()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    // The wide code is also built for the bit instructions that came with
    // AVX2 (popcnt, tzcnt): a processor must have them all.
    static const bool has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
    return has;
#else
    return false;
#endif
}

}  // namespace

bool Wide() { return allowed.load(std::memory_order_relaxed) && HasWide(); }

void AllowWide(bool allow) { allowed.store(allow, std::memory_order_relaxed); }

}  // namespace simd
