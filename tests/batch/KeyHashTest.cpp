// The memory's key hash, both ways: a miss in it costs only speed (the key's
// bytes are compared before an answer is used), so what is held here is that
// every byte of a key, wherever the rounds and the tail loads put it, counts.
// The compare itself decides whether an answer is another record's: every
// byte of it counts too.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "batch/KeyHash.h"

namespace {

TEST(KeyHash, EveryByteOfAKeyChangesItsHash)
{
    for (const bool wide : {false, true}) {
        if (wide && !key_hash::HasWide()) continue;
        SCOPED_TRACE(wide ? "by CRC" : "by multiplying");
        std::set<std::uint64_t> seen;
        // Past two rounds of either way, and every length of tail.
        for (std::size_t size = 0; size <= 80; ++size) {
            std::string key(size, 'a');
            for (std::size_t i = 0; i < size; ++i) key[i] = static_cast<char>('a' + i % 23);
            const std::uint64_t hash = key_hash::Hash(key, wide);
            EXPECT_TRUE(seen.insert(hash).second) << "size " << size;
            for (std::size_t i = 0; i < size; ++i) {
                for (const int flip : {0x01, 0x80}) {
                    std::string changed = key;
                    changed[i] = static_cast<char>(changed[i] ^ flip);
                    EXPECT_NE(key_hash::Hash(changed, wide), hash) << "size " << size << ", byte " << i;
                }
            }
        }
    }
}

TEST(KeyHash, TheCompareSeesEveryByte)
{
    for (std::size_t size = 0; size <= 80; ++size) {
        std::string a(size + 1, 'a');
        for (std::size_t i = 0; i < size; ++i) a[i] = static_cast<char>('a' + i % 23);
        // A byte past the end that differs must not count.
        std::string b = a;
        b[size] = 'z';
        EXPECT_TRUE(key_hash::SameBytes(a.data(), b.data(), size)) << "size " << size;
        for (std::size_t i = 0; i < size; ++i) {
            std::string changed = b;
            changed[i] = static_cast<char>(changed[i] ^ 0x80);
            EXPECT_FALSE(key_hash::SameBytes(a.data(), changed.data(), size)) << "size " << size << ", byte " << i;
        }
    }
}

}  // namespace
