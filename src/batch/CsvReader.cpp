#include "batch/CsvReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "text/AsciiRun.h"
#include "text/BitCount.h"
#include "text/Simd.h"

// The shortcuts here rely on two things: the cells handed out are views of
// buffer_ and unescaped_, which nothing touches until the next call of Next
// (so a view stays valid exactly that long), and the parser keeps offsets,
// never pointers, across reads (so the buffer may move while a record is
// read). The two-way tests (tests/batch/BatchBothWaysTest.cpp, the corpus
// replay and fuzz_batch) read every input through the shortcut and through
// the full parser at read sizes down to one byte, and fail when either
// changes the records; tests/batch/CsvRoundTripTest.cpp reads its inputs
// the third way too, with the cells split on demand.

CsvReader::CsvReader(ByteSource& in, std::size_t maxRecordBytes)
    : CsvReader(in, Settings{.maxRecordBytes = maxRecordBytes})
{
}

CsvReader::CsvReader(ByteSource& in, const Settings& settings)
    : in_(in)
    , settings_(settings)
{
    if (settings_.chunkBytes == 0) settings_.chunkBytes = DefaultChunkBytes;
}

bool CsvReader::Fill()
{
    if (eof_ || readFailed_) return false;
    // Keep only what is not consumed yet; the parser's offsets count from pos_.
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        consumedBefore_ += pos_;
        pos_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + settings_.chunkBytes);
    const std::optional<std::size_t> got = in_.Read(buffer_.data() + old, settings_.chunkBytes);
    buffer_.resize(old + got.value_or(0));
    if (!got) {
        // The record the failure cut off is never scored.
        readFailed_ = true;
        return false;
    }
    if (*got == 0) eof_ = true;
    return *got > 0;
}

std::string_view CsvReader::Peek(std::size_t size)
{
    while (buffer_.size() - pos_ < size && Fill()) {
    }
    return std::string_view(buffer_).substr(pos_, size);
}

bool CsvReader::StartsWithByteOrderMark() { return Peek(3) == "\xEF\xBB\xBF"; }

bool CsvReader::SkipByteOrderMark()
{
    if (!StartsWithByteOrderMark()) return false;
    pos_ += 3;
    return true;
}

namespace {

// The bytes that end an unquoted cell or make it malformed.
constexpr auto SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const char c : {',', '\r', '\n', '"'}) special[static_cast<unsigned char>(c)] = true;
    return special;
}();

// Line ends in [begin, end): LF, CR LF and a lone CR count one each. A CR
// is counted at once; `afterCr` carries it, so that a LF right after it,
// in this stretch or the next, is not counted again.
std::size_t CountLineEnds(const char* begin, const char* end, bool& afterCr)
{
    if (begin == end) return 0;
    const auto lineFeeds = static_cast<std::size_t>(std::count(begin, end, '\n'));
    if (std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)) == nullptr) {
        const std::size_t paired = afterCr && *begin == '\n' ? 1 : 0;
        afterCr = false;
        return lineFeeds - paired;
    }
    std::size_t count = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\r') {
            ++count;
            afterCr = true;
        } else {
            if (*p == '\n' && !afterCr) ++count;
            afterCr = false;
        }
    }
    return count;
}

}  // namespace

void CsvReader::StartParse()
{
    parse_.where = Where::CellStart;
    parse_.at = 0;
    parse_.doubled = false;
    parse_.breaks = 0;
    parse_.afterCr = false;
    parse_.quoteLine = 0;
    parse_.plain = true;
    parse_.count = 0;
    parse_.tailAt = 0;
    parse_.cells.clear();
    unescaped_.clear();
}

// Parses the record that starts at pos_, from where the last call stopped.
// It looks at no byte past the record limit and the two of a CR LF after
// it, so whether a record is too long, malformed or complete depends on its
// bytes alone, never on how they were read. Complete: `end` is just past
// its line end (or the input's end). NeedMore: the buffer ends inside it;
// read more and call again.
CsvReader::Outcome CsvReader::Parse(Record& record, std::size_t& end)
{
    ParseState& s = parse_;
    const char* const data = buffer_.data() + pos_;
    const std::size_t available = buffer_.size() - pos_;
    // Far enough to see a record of the limit's size and its CR LF.
    const std::size_t window = settings_.maxRecordBytes + 2;
    const bool limitInSight = available >= window;
    const std::size_t size = limitInSight ? window : available;
    // At `size` with more bytes wanted: too long, or read on, or the input ended.
    const auto wantMore = [&](std::size_t i) {
        s.at = i;
        return limitInSight ? Outcome::TooLong : eof_ ? Outcome::Complete : Outcome::NeedMore;
    };
    const auto complete = [&](std::size_t stop, std::size_t next, LineEnd kind) {
        record.raw = std::string_view(data, stop);
        record.lineEnd = kind;
        end = pos_ + next;
        return Outcome::Complete;
    };
    const auto endCell = [&](CellAt cell) {
        if (s.count < keep_) s.cells.push_back(cell);
        ++s.count;
    };
    std::size_t i = s.at;
    while (true) {
        switch (s.where) {
        case Where::CellStart:
            // Its first byte decides whether the cell is quoted.
            if (i >= size) {
                if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
            }
            if (s.count == keep_) s.tailAt = i;
            if (i < size && data[i] == '"') {
                s.plain = false;
                s.doubled = false;
                s.quoteLine = s.breaks;
                s.cellBegin = ++i;
                s.where = Where::Quoted;
            } else {
                s.cellBegin = i;
                s.where = Where::Unquoted;
            }
            break;
        case Where::Unquoted:
            while (i < size && !SpecialBytes[static_cast<unsigned char>(data[i])]) ++i;
            if (i >= size) {
                if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
            } else if (data[i] == '"') {
                // Inside a cell that did not open with one, a quote is a
                // character of it (5'8", as spreadsheets read it). Such a
                // record is not plain: written back, the cell is quoted.
                s.plain = false;
                ++i;
                break;
            }
            endCell({s.cellBegin, i - s.cellBegin, false});
            s.where = Where::Separator;
            break;
        case Where::Quoted: {
            // A quoted cell runs to the next lone quote.
            const void* found = std::memchr(data + i, '"', size - i);
            if (found == nullptr) {
                s.breaks += CountLineEnds(data + i, data + size, s.afterCr);
                const Outcome more = wantMore(size);
                return more == Outcome::Complete ? Outcome::QuoteNeverClosed : more;
            }
            const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            s.breaks += CountLineEnds(data + i, data + quote, s.afterCr);
            s.afterCr = false;
            i = quote;
            const bool kept = s.count < keep_;
            if (quote + 1 >= size) {
                // Whether the next byte doubles the quote is not known yet.
                if (const Outcome more = wantMore(quote); more != Outcome::Complete) return more;
            } else if (data[quote + 1] == '"') {
                // From here a kept cell is built undoubled; cellBegin marks
                // the bytes not copied yet.
                if (kept) {
                    if (!s.doubled) {
                        s.doubled = true;
                        s.unescapedBegin = unescaped_.size();
                    }
                    unescaped_.append(data + s.cellBegin, quote + 1 - s.cellBegin);
                }
                s.cellBegin = i = quote + 2;
                break;
            }
            if (s.doubled && kept) {
                unescaped_.append(data + s.cellBegin, quote - s.cellBegin);
                endCell({s.unescapedBegin, unescaped_.size() - s.unescapedBegin, true});
            } else {
                endCell({s.cellBegin, quote - s.cellBegin, false});
            }
            i = quote + 1;
            s.where = Where::AfterQuote;
            break;
        }
        case Where::AfterQuote:
            if (i < size && data[i] != ',' && data[i] != '\r' && data[i] != '\n') return Outcome::MalformedQuote;
            s.where = Where::Separator;
            break;
        case Where::Separator:
            if (i >= size) {
                if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
                return complete(i, i, LineEnd::None);
            }
            if (data[i] == ',') {
                ++i;
                s.where = Where::CellStart;
                break;
            }
            if (data[i] == '\r') {
                if (i + 1 >= size) {
                    if (const Outcome more = wantMore(i); more != Outcome::Complete) return more;
                    return complete(i, i + 1, LineEnd::Cr);  // the input's last byte
                }
                if (data[i + 1] == '\n') return complete(i, i + 2, LineEnd::CrLf);
                return complete(i, i + 1, LineEnd::Cr);
            }
            return complete(i, i + 1, LineEnd::Lf);
        }
    }
}

// The first line end that starts in [from, before) of the buffer. A CR at
// the buffer's end, whose next byte is not read yet, is not taken for one
// until the input has ended.
std::optional<CsvReader::LineEndAt> CsvReader::FindLineEnd(std::size_t from, std::size_t before) const
{
    before = std::min(before, buffer_.size());
    if (from >= before) return std::nullopt;
    const char* const b = buffer_.data();
    const void* lineFeed = std::memchr(b + from, '\n', before - from);
    const std::size_t lineFeedAt =
        lineFeed == nullptr ? before : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - b);
    if (const void* cr = std::memchr(b + from, '\r', lineFeedAt - from); cr != nullptr) {
        const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - b);
        if (at + 1 < buffer_.size()) {
            if (b[at + 1] == '\n') return LineEndAt{at, at + 2, LineEnd::CrLf};
            return LineEndAt{at, at + 1, LineEnd::Cr};
        }
        if (eof_) return LineEndAt{at, at + 1, LineEnd::Cr};
        return std::nullopt;
    }
    if (lineFeed != nullptr) return LineEndAt{lineFeedAt, lineFeedAt + 1, LineEnd::Lf};
    return std::nullopt;
}

// The record's first line, split at every comma with quotes kept as they
// stand: the best reading of a record that broke the quoting rules. False,
// with nothing consumed, when that line is over the limit.
bool CsvReader::ReadLineLeniently(Record& record)
{
    const std::size_t reach = settings_.maxRecordBytes + 1;  // a line end may start there at the latest
    std::size_t searched = 0;                                // from pos_
    std::optional<LineEndAt> lineEnd;
    while (!(lineEnd = FindLineEnd(pos_ + searched, pos_ + reach))) {
        // One byte past the reach tells whether a CR there is a CR LF.
        if (buffer_.size() - pos_ > reach || eof_ || readFailed_) break;
        // Only what a read adds is searched again (and a CR left at the end).
        searched = buffer_.size() - pos_;
        if (searched > 0 && buffer_.back() == '\r') --searched;
        if (!Fill() && readFailed_) return false;
    }
    const std::size_t stop = lineEnd ? lineEnd->stop : buffer_.size();
    if (stop - pos_ > settings_.maxRecordBytes || (!lineEnd && !eof_)) return false;
    record.plain = false;
    record.lineEnd = lineEnd ? lineEnd->kind : LineEnd::None;
    record.raw = std::string_view(buffer_.data() + pos_, stop - pos_);
    record.cells.clear();
    record.cellCount = 0;
    record.tail = {};
    const char* cell = record.raw.data();
    const char* const last = record.raw.data() + record.raw.size();
    const auto endCell = [&](const char* at) {
        if (record.cellCount < keep_) {
            record.cells.emplace_back(cell, static_cast<std::size_t>(at - cell));
        } else if (record.cellCount == keep_) {
            record.tail = std::string_view(cell, static_cast<std::size_t>(last - cell));
        }
        ++record.cellCount;
    };
    for (const char* p = cell; p < last; ++p) {
        if (*p == ',') {
            endCell(p);
            cell = p + 1;
        }
    }
    endCell(last);
    record.lines = 1;
    if (lineEnd) ++line_;
    pos_ = lineEnd ? lineEnd->next : buffer_.size();
    return true;
}

// Drops a record over the limit up to the end of its first line, keeping
// nothing of it: memory stays bounded, and whatever quotes it holds, the
// lines after it are read again.
void CsvReader::SkipFirstLine(Record& record)
{
    record.cells.clear();
    record.cellCount = 0;
    record.tail = {};
    record.raw = {};
    record.plain = false;
    record.tooLong = true;
    record.lines = 1;
    record.lineEnd = LineEnd::None;
    std::size_t from = pos_;
    while (true) {
        if (const std::optional<LineEndAt> lineEnd = FindLineEnd(from, buffer_.size())) {
            record.lineEnd = lineEnd->kind;
            pos_ = lineEnd->next;
            ++line_;
            return;
        }
        // Nothing before a CR left at the end is needed again.
        const bool crLeft = !buffer_.empty() && buffer_.back() == '\r' && buffer_.size() > pos_;
        pos_ = crLeft ? buffer_.size() - 1 : buffer_.size();
        if (!Fill()) {
            if (readFailed_) return;
            if (crLeft) {
                record.lineEnd = LineEnd::Cr;
                ++line_;
            }
            pos_ = buffer_.size();
            return;
        }
        from = pos_;
    }
}

namespace {

using ascii::BytesEqual;

struct PlainLine {
    const char* lineFeed;
    std::size_t commas;
    bool ascii;
};

// What the look along a line has found so far.
struct LineScan {
    const char* p;  // where it goes on
    std::size_t commas = 0, crs = 0;
    bool quote = false;
    unsigned high = 0;  // some byte from 80 up where not 0
    const char* lineFeed = nullptr;
};

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define CSV_WIDE_SCAN 1

__attribute__((target("avx2"))) inline unsigned MaskOf(__m256i mask)
{
    return static_cast<unsigned>(_mm256_movemask_epi8(mask));
}
__attribute__((target("avx2"))) inline std::size_t SumOfLanes(__m256i lanes)
{
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_srli_si128(halves, 8)));
}

// Thirty-two bytes at a time where the processor has AVX2, as far as the
// line feed or the last whole block before `limit`; as the loop below.
__attribute__((target("avx2"))) void ScanWide(LineScan& s, const char* const limit)
{
    const __m256i comma = _mm256_set1_epi8(','), quotes = _mm256_set1_epi8('"'), cr = _mm256_set1_epi8('\r'),
                  lf = _mm256_set1_epi8('\n');
    __m256i commaLanes = _mm256_setzero_si256(), crLanes = _mm256_setzero_si256();
    unsigned quoteBits = 0;
    // A lane counts at most 255: a line looked at is shorter than that many blocks.
    for (int blocks = 0; limit - s.p >= 32 && blocks < 255; s.p += 32, ++blocks) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.p));
        const unsigned feeds = MaskOf(_mm256_cmpeq_epi8(block, lf));
        if (feeds != 0) {
            const int at = std::countr_zero(feeds);
            const unsigned before = (1u << at) - 1;
            s.commas += static_cast<std::size_t>(bits::Count(MaskOf(_mm256_cmpeq_epi8(block, comma)) & before));
            s.crs += static_cast<std::size_t>(bits::Count(MaskOf(_mm256_cmpeq_epi8(block, cr)) & before));
            quoteBits |= MaskOf(_mm256_cmpeq_epi8(block, quotes)) & before;
            s.high |= MaskOf(block) & before;
            s.lineFeed = s.p + at;
            break;
        }
        quoteBits |= MaskOf(_mm256_cmpeq_epi8(block, quotes));
        s.high |= MaskOf(block);
        commaLanes = _mm256_sub_epi8(commaLanes, _mm256_cmpeq_epi8(block, comma));
        crLanes = _mm256_sub_epi8(crLanes, _mm256_cmpeq_epi8(block, cr));
    }
    s.commas += SumOfLanes(commaLanes);
    s.crs += SumOfLanes(crLanes);
    s.quote = s.quote || quoteBits != 0;
}
#endif

// The line at `p` up to its line feed, looked for before `limit`: its
// commas and whether it is all ASCII, or nothing when there is no line feed
// there, or the line holds a quote or a CR other than the one before the
// line feed (the parser's). Sixteen bytes at a time where the processor has
// it (thirty-two with AVX2), with no branch on where the commas fall: each
// lane counts its own.
std::optional<PlainLine> ScanPlainLine(const char* const begin, const char* const limit)
{
    LineScan s{begin};
#ifdef CSV_WIDE_SCAN
    if (simd::Wide()) ScanWide(s, limit);
#endif
#ifdef __SSE2__
    if (s.lineFeed == nullptr) {
        const __m128i comma = _mm_set1_epi8(','), quotes = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r'),
                      lf = _mm_set1_epi8('\n');
        __m128i commaLanes = _mm_setzero_si128(), crLanes = _mm_setzero_si128();
        int quoteBits = 0;
        // A lane counts at most 255: a line looked at is shorter than that many blocks.
        for (int blocks = 0; limit - s.p >= 16 && blocks < 255; s.p += 16, ++blocks) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.p));
            const auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
            if (feeds != 0) {
                const int at = std::countr_zero(feeds);
                const unsigned before = (1u << at) - 1;
                s.commas += static_cast<std::size_t>(
                    bits::Count(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))) & before));
                s.crs += static_cast<std::size_t>(
                    bits::Count(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))) & before));
                quoteBits |= _mm_movemask_epi8(_mm_cmpeq_epi8(block, quotes)) & static_cast<int>(before);
                s.high |= static_cast<unsigned>(_mm_movemask_epi8(block)) & before;
                s.lineFeed = s.p + at;
                break;
            }
            quoteBits |= _mm_movemask_epi8(_mm_cmpeq_epi8(block, quotes));
            s.high |= static_cast<unsigned>(_mm_movemask_epi8(block));
            commaLanes = _mm_sub_epi8(commaLanes, _mm_cmpeq_epi8(block, comma));
            crLanes = _mm_sub_epi8(crLanes, _mm_cmpeq_epi8(block, cr));
        }
        const auto sum = [](__m128i lanes) {
            const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
            return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                   static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        };
        s.commas += sum(commaLanes);
        s.crs += sum(crLanes);
        s.quote = s.quote || quoteBits != 0;
    }
#endif
    for (const char* p = s.p; s.lineFeed == nullptr && p < limit; ++p) {
        if (*p == '\n') {
            s.lineFeed = p;
            break;
        }
        s.commas += *p == ',' ? 1 : 0;
        s.crs += *p == '\r' ? 1 : 0;
        s.quote = s.quote || *p == '"';
        s.high |= static_cast<unsigned char>(*p) & 0x80u;
    }
    if (s.lineFeed == nullptr) return std::nullopt;
    const bool crlf = s.lineFeed > begin && s.lineFeed[-1] == '\r';
    if (s.quote || s.crs != (crlf ? 1u : 0u)) return std::nullopt;
    return PlainLine{s.lineFeed, s.commas, s.high == 0};
}

// Calls `at` with the place of each comma of `raw` in turn while it answers
// true; sixteen bytes at a time where the processor has it.
template <typename At>
void ForEachComma(std::string_view raw, At&& at)
{
    std::size_t i = 0;
#ifdef __SSE2__
    for (const __m128i commas = _mm_set1_epi8(','); i + 16 <= raw.size(); i += 16) {
        auto marks = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + i)), commas)));
        for (; marks != 0; marks &= marks - 1) {
            if (!at(i + static_cast<std::size_t>(std::countr_zero(marks)))) return;
        }
    }
#endif
    for (; i < raw.size(); ++i) {
        if (raw[i] == ',' && !at(i)) return;
    }
}

}  // namespace

void CsvReader::Split(Record& record)
{
    if (record.split) return;
    record.split = true;
    const std::string_view raw = record.raw;
    const std::size_t wanted = std::min(record.cellCount, record.keepCells);
    std::size_t from = 0;
    // Each comma ends a cell, up to the last one kept.
    const auto comma = [&](std::size_t at) {
        record.cells.push_back(raw.substr(from, at - from));
        from = at + 1;
        return record.cells.size() + 1 < wanted;
    };
    if (wanted > 1) ForEachComma(raw, comma);
    if (record.cellCount > record.keepCells) {
        // The last cell kept ends at the next comma; the rest is the tail.
        const std::size_t end = raw.find(',', from);
        record.cells.push_back(raw.substr(from, end - from));
        record.tail = raw.substr(end + 1);
    } else {
        record.cells.push_back(raw.substr(from));
    }
}

namespace {

// Where the cell after the `n`th comma of `raw` starts (n > 0). In line:
// a record answered from the memory needs only this of its cells, and the
// first cell (a name) is short.
std::size_t AfterComma(std::string_view raw, std::size_t n)
{
    std::size_t after = raw.size();
    ForEachComma(raw, [&](std::size_t at) {
        if (--n > 0) return true;
        after = at + 1;
        return false;
    });
    return after;
}

}  // namespace

std::string_view CsvReader::CellsFrom(const Record& record, std::size_t first, std::size_t last)
{
    if (record.split && last < record.cells.size()) {
        const std::string_view a = record.cells[first], b = record.cells[last];
        return std::string_view(a.data(), static_cast<std::size_t>(b.data() + b.size() - a.data()));
    }
    const std::string_view raw = record.raw;
    const std::size_t from = first == 0 ? 0 : AfterComma(raw, first);
    std::size_t to = raw.size();
    for (std::size_t i = last + 1; i < record.cellCount; ++i) to = raw.rfind(',', to - 1);
    return raw.substr(from, to - from);
}

// Most records are one line without quotes: that line, split at its
// commas. False, with nothing consumed, for any other record. The line feed
// is looked for only so far: a longer line (or a file whose lines end in
// lone CRs) is the parser's, and no record is searched past again and again.
bool CsvReader::ReadPlainLine(Record& record)
{
    constexpr std::size_t Reach = 1024;
    const char* const begin = buffer_.data() + pos_;
    const std::size_t reach = std::min({buffer_.size() - pos_, settings_.maxRecordBytes + 1, Reach});
    if (settings_.cellsOnDemand) {
        const std::optional<PlainLine> line = ScanPlainLine(begin, begin + reach);
        if (!line) return false;
        record.cells.clear();
        record.tail = {};
        record.split = false;
        record.keepCells = keep_;
        record.cellCount = line->commas + 1;
        TakePlainLine(record, begin, line->lineFeed, line->ascii);
        return true;
    }
    const void* found = std::memchr(begin, '\n', reach);
    if (found == nullptr) return false;
    const char* const lineFeed = static_cast<const char*>(found);
    const bool crlf = lineFeed > begin && lineFeed[-1] == '\r';
    const char* const stop = crlf ? lineFeed - 1 : lineFeed;
    // The line is short (within Reach), so all its cells fit in memory;
    // those past the kept ones become the tail afterwards.
    record.cells.clear();
    const char* cell = begin;
    const char* p = begin;
    std::uint64_t seen = 0;  // every byte or'ed together: ASCII while no high bit is set
    // A comma, quote or CR found: a comma ends a cell, the others end the shortcut.
    const auto comma = [&](const char* at) {
        if (*at != ',') return false;
        record.cells.emplace_back(cell, static_cast<std::size_t>(at - cell));
        cell = at + 1;
        return true;
    };
#ifdef __SSE2__
    {
        // Sixteen bytes at a time where the processor has it (every x86-64).
        const __m128i commas = _mm_set1_epi8(','), quote = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r');
        int high = 0;
        for (; stop - p >= 16; p += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            high |= _mm_movemask_epi8(block);
            auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(block, commas), _mm_cmpeq_epi8(block, quote)), _mm_cmpeq_epi8(block, cr))));
            for (; marks != 0; marks &= marks - 1) {
                if (!comma(p + std::countr_zero(marks))) return false;
            }
        }
        if (high != 0) seen |= 0x80;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: most hold no comma, quote or CR at all.
        for (; stop - p >= 8; p += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            seen |= word;
            std::uint64_t marks = BytesEqual(word, ',') | BytesEqual(word, '"') | BytesEqual(word, '\r');
            for (; marks != 0; marks &= marks - 1) {
                if (!comma(p + std::countr_zero(marks) / 8)) return false;
            }
        }
    }
    for (; p < stop; ++p) {
        seen |= static_cast<unsigned char>(*p);
        if ((*p == ',' || *p == '"' || *p == '\r') && !comma(p)) return false;
    }
    record.cells.emplace_back(cell, static_cast<std::size_t>(stop - cell));
    record.cellCount = record.cells.size();
    record.tail = {};
    if (record.cellCount > keep_) {
        const char* const tail = record.cells[keep_].data();
        record.tail = std::string_view(tail, static_cast<std::size_t>(stop - tail));
        record.cells.resize(keep_);
    }
    TakePlainLine(record, begin, lineFeed, (seen & 0x8080808080808080u) == 0);
    return true;
}

// The rest of a plain line's record, its cells set, and the reading moved past it.
void CsvReader::TakePlainLine(Record& record, const char* begin, const char* lineFeed, bool ascii)
{
    const bool crlf = lineFeed > begin && lineFeed[-1] == '\r';
    const char* const stop = crlf ? lineFeed - 1 : lineFeed;
    record.raw = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    record.plain = true;
    record.ascii = ascii;
    record.error = CsvProblem::None;
    record.lineEnd = crlf ? LineEnd::CrLf : LineEnd::Lf;
    record.blank = stop == begin;
    record.lines = 1;
    ++line_;
    pos_ = static_cast<std::size_t>(lineFeed + 1 - buffer_.data());
}

bool CsvReader::Next(Record& record) { return NextRecord(record, false); }

bool CsvReader::NextHeader(Record& record) { return NextRecord(record, true); }

bool CsvReader::NextRecord(Record& record, bool header)
{
    // After a failed read (a Peek may have met it early), the records
    // already read whole are still given; the one it cut off is not.
    if (pos_ >= buffer_.size() && !Fill()) return false;
    record.tooLong = false;
    record.split = true;
    record.blank = false;
    record.firstLine = line_;
    record.lines = 0;
    record.quoteLine = 0;
    if (settings_.oneLineShortcut && ReadPlainLine(record)) {
        if (header) Split(record);  // a header's cells are always wanted
        return true;
    }

    record.error = CsvProblem::None;
    record.lineEnd = LineEnd::None;
    record.ascii = false;
    StartParse();
    while (true) {
        std::size_t end = 0;
        const Outcome outcome = Parse(record, end);
        if (outcome == Outcome::NeedMore) {
            Fill();
            if (readFailed_) return false;
            continue;
        }
        // A header over the limit: nothing more of it is read, so an
        // endless line ends there.
        const auto headerTooLong = [&] {
            record.cells.clear();
            record.cellCount = 0;
            record.tail = {};
            record.raw = {};
            record.tooLong = true;
            return true;
        };
        // The record's first line read leniently, or dropped when even that
        // is over the limit.
        const auto firstLineOnly = [&](CsvProblem error, std::size_t quoteLine) {
            if (!ReadLineLeniently(record)) {
                if (readFailed_) return false;
                if (header) return headerTooLong();
                SkipFirstLine(record);
                if (readFailed_) return false;
            }
            record.error = error;
            record.quoteLine = quoteLine;
            return true;
        };
        const bool overLong =
            outcome == Outcome::TooLong || (outcome == Outcome::Complete && record.raw.size() > settings_.maxRecordBytes);
        if (overLong && header) return headerTooLong();
        if (outcome == Outcome::TooLong && parse_.where == Where::Quoted) {
            // A quote still open at the limit is most likely a stray one:
            // the record is its first line, and the lines after it are read
            // again rather than lost inside it.
            return firstLineOnly(CsvProblem::QuoteOpenAtLimit, line_ + parse_.quoteLine);
        }
        if (overLong) {
            SkipFirstLine(record);
            return !readFailed_;
        }
        if (outcome == Outcome::Complete) {
            record.cells.clear();
            for (const CellAt& cell : parse_.cells) {
                const char* const base = cell.unescaped ? unescaped_.data() : buffer_.data() + pos_;
                record.cells.emplace_back(base + cell.begin, cell.size);
            }
            record.cellCount = parse_.count;
            record.tail = parse_.count > keep_ ? record.raw.substr(parse_.tailAt) : std::string_view();
            record.plain = parse_.plain;
            record.blank = record.raw.empty() && record.lineEnd != LineEnd::None;
            record.lines = parse_.breaks + 1;
            line_ += parse_.breaks + (record.lineEnd != LineEnd::None ? 1 : 0);
            pos_ = end;
            return true;
        }

        // Malformed, or a quote still open at the end of the input: report
        // the record's first line and go on after it.
        if (outcome == Outcome::MalformedQuote) return firstLineOnly(CsvProblem::MalformedQuote, 0);
        return firstLineOnly(CsvProblem::QuoteNeverClosed, line_ + parse_.quoteLine);
    }
}
