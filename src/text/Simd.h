#pragma once

namespace simd {

// Whether the wide code runs: the checks of whole texts in the processor's
// 32-byte vectors (AVX2, with its popcnt and tzcnt) and the batch memory's
// CRC hash, where the processor has them, unless turned off. The tests turn
// it off to hold the narrow code to the same answers.
bool Wide();
void AllowWide(bool allowed);

// The switch set for a scope, and the wide code allowed again after it.
class WideAllowed {
public:
    explicit WideAllowed(bool allowed) { AllowWide(allowed); }
    ~WideAllowed() { AllowWide(true); }
    WideAllowed(const WideAllowed&) = delete;
    WideAllowed& operator=(const WideAllowed&) = delete;
};

}  // namespace simd
