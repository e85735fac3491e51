#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch/BatchHeader.h"
#include "batch/KeyHash.h"
#include "text/Simd.h"

enum class RecordStatus : std::uint8_t { Ok, Warning, Error };

// How a key names a record's condition cells; keys of different forms are
// never taken for each other, whatever their bytes.
enum class KeyForm : std::uint8_t {
    Lengths,  // each cell after its length
    Stretch,  // the record's bytes from the first condition cell to the last
    // The same with the minutes cell as its class (one byte): a class gets
    // one answer.
    StretchByMinutesClass,
};

// What a record gets: its added cells in the output's encoding, and the
// same cells in CSV form joined by commas, ready to follow its own cells.
struct RecordOutcome {
    RecordStatus status = RecordStatus::Ok;
    std::string message;  // UTF-8, for the summary
    std::array<std::string, OutputColumns.size()> added;
    std::string joined;
};

// A record's outcome as the writer needs it.
struct Answer {
    RecordStatus status = RecordStatus::Ok;
    std::string_view joined;                 // the added cells in CSV form
    const RecordOutcome* outcome = nullptr;  // all of it
};

// The outcomes of recently seen condition cells. Visits repeat their
// conditions, so most records are answered from here; the lookup touches a
// slot and the key and cells stored next to each other, which keeps it
// quick. A fixed number of entries keeps memory flat: when they are all
// used, it starts over. A key is found only by the same bytes in the same
// form, so an answer is never another record's, but for a record whose
// minutes are of the same class, which every search answers alike.
class OutcomeMemory {
public:
    static constexpr std::size_t MaxKeyBytes = 256;  // longer keys are not remembered
    static constexpr std::size_t SizeBytes = sizeof(std::uint32_t);  // a stored outcome's joined cells' size

    explicit OutcomeMemory(std::size_t capacity)
        : capacity_(capacity)
        , slotCount_(std::bit_ceil(2 * capacity))  // at most half full: short probes; a power of two to mask by
        , textBytes_(capacity * (128 + SizeBytes) + 4096)  // room for a few long messages in a small memory
        , wideHash_(simd::Wide() && key_hash::HasWide())  // one way for the memory's life
    {
    }

    bool Enabled() const { return capacity_ > 0; }

    // Fills `answer` when found.
    bool Find(std::string_view key, KeyForm form, Answer& answer) const
    {
        if (outcomes_.empty()) return false;  // also before the first outcome: nothing allocated yet
        const std::uint64_t hash = Hash(key);
        for (std::size_t i = hash & (slotCount_ - 1); slots_[i].outcome != 0; i = (i + 1) & (slotCount_ - 1)) {
            const Slot& slot = slots_[i];
            if (slot.tag == Tag(hash) && slot.form == form && slot.keySize == key.size() &&
                key_hash::SameBytes(texts_.data() + slot.textAt, key.data(), key.size())) {
                answer.status = slot.status;
                answer.joined = std::string_view(texts_.data() + slot.textAt + key.size(), JoinedSize(slot));
                answer.outcome = &outcomes_[slot.outcome - 1];
                return true;
            }
        }
        return false;
    }

    // Whether an outcome with these key and cells can be kept at all.
    bool Fits(std::string_view key, const RecordOutcome& outcome) const
    {
        return Enabled() && key.size() <= MaxKeyBytes && SizeBytes + key.size() + outcome.joined.size() <= textBytes_;
    }

    // Whether an outcome for the key is worth keeping. While the memory is
    // less than half full, every one is: the conditions that come most are
    // met first. After that, only a key asked for before (or one that
    // shares its bit; each asked for is noted): one met once (a visit of
    // unusual minutes) would only fill the memory sooner, which then starts
    // over.
    bool Admits(std::string_view key)
    {
        if (2 * outcomes_.size() < capacity_) return true;
        if (seen_.empty()) seen_.resize(SeenWords);
        const std::uint64_t hash = Hash(key);
        std::uint64_t& word = seen_[(hash >> 6) & (SeenWords - 1)];
        const std::uint64_t bit = std::uint64_t{1} << (hash & 63);
        const bool seen = (word & bit) != 0;
        word |= bit;
        return seen;
    }

    // Needs Fits().
    Answer Remember(std::string_view key, KeyForm form, RecordOutcome outcome)
    {
        if (slots_.empty()) {
            // Allocated once, at the first outcome: a run that never gets
            // here (a refused file) pays nothing.
            slots_.resize(slotCount_);
            outcomes_.reserve(capacity_);  // never moves, so a found outcome stays put
            texts_.reserve(textBytes_);
        }
        if (outcomes_.size() == capacity_ || texts_.size() + SizeBytes + key.size() + outcome.joined.size() > textBytes_) {
            // Full: start over. Without this the probe below finds no free slot.
            outcomes_.clear();
            texts_.clear();
            std::fill(slots_.begin(), slots_.end(), Slot{});
            std::fill(seen_.begin(), seen_.end(), 0);
        }
        const std::uint64_t hash = Hash(key);
        std::size_t i = hash & (slotCount_ - 1);
        while (slots_[i].outcome != 0) i = (i + 1) & (slotCount_ - 1);
        Slot& slot = slots_[i];
        slot.tag = Tag(hash);
        // The joined cells' size, then the key and the joined cells.
        const auto joinedSize = static_cast<std::uint32_t>(outcome.joined.size());
        texts_.append(reinterpret_cast<const char*>(&joinedSize), SizeBytes);
        slot.textAt = static_cast<std::uint32_t>(texts_.size());
        slot.keySize = static_cast<std::uint16_t>(key.size());
        slot.status = outcome.status;
        slot.form = form;
        texts_ += key;
        texts_ += outcome.joined;
        outcomes_.push_back(std::move(outcome));
        slot.outcome = static_cast<std::uint32_t>(outcomes_.size());
        return {slot.status, std::string_view(texts_.data() + slot.textAt + key.size(), joinedSize),
                &outcomes_.back()};
    }

private:
    // Sixteen bytes, so that the slots of the keys met most share as few
    // cache lines as can be.
    struct Slot {
        std::uint32_t tag = 0;      // the hash's upper half (its lower bits place the slot)
        std::uint32_t outcome = 0;  // outcome number + 1; 0 when free
        std::uint32_t textAt = 0;   // the key, then the joined cells, in texts_; their size before them
        std::uint16_t keySize = 0;  // at most MaxKeyBytes
        RecordStatus status = RecordStatus::Ok;
        KeyForm form = KeyForm::Lengths;
    };
    static_assert(MaxKeyBytes <= UINT16_MAX);
    static_assert(sizeof(Slot) == 16);

    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    std::uint32_t JoinedSize(const Slot& slot) const
    {
        std::uint32_t size = 0;
        std::memcpy(&size, texts_.data() + slot.textAt - SizeBytes, SizeBytes);
        return size;
    }

    std::uint64_t Hash(std::string_view key) const { return key_hash::Hash(key, wideHash_); }

    static constexpr std::size_t SeenWords = 2048;  // 16 KB of bits

    std::size_t capacity_;
    std::size_t slotCount_;
    std::size_t textBytes_;
    bool wideHash_;
    std::vector<Slot> slots_;
    std::vector<RecordOutcome> outcomes_;
    std::string texts_;
    std::vector<std::uint64_t> seen_;
};
