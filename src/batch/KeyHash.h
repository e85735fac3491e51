#pragma once

#include <cstdint>
#include <string_view>

namespace key_hash {

// A memory key's hash. `wide`: by the processor's CRC instruction (SSE4.2)
// where it has one; otherwise by multiplications. The two give different
// numbers; a memory keeps to one of them.
std::uint64_t Hash(std::string_view key, bool wide);

// Whether the CRC way can be used here.
bool HasWide();

}  // namespace key_hash
