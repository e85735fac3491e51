#pragma once

namespace simd {

// Whether the checks of whole texts use the processor's 32-byte vectors
// (AVX2): where it has them, unless turned off. The tests turn them off to
// hold the 16-byte code to the same answers.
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
