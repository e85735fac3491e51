#include "batch/EncodingSniffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "text/AsciiRun.h"
#include "text/BitCount.h"
#include "text/Cp932.h"
#include "text/Simd.h"
#include "text/Utf8.h"

namespace {

// The length of the UTF-8 sequence a lead byte begins; 0 for no lead byte.
std::size_t Utf8Length(unsigned char lead)
{
    return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

}  // namespace

bool LooksLikeUtf16(std::string_view start)
{
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF") return true;
    const std::size_t n = std::min<std::size_t>(start.size(), 64) & ~std::size_t{1};
    if (n < 8) return false;
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (start[i] == '\0') ++(i % 2 == 0 ? even : odd);
    }
    // At least half of one side's bytes, and none of the other's: a stray
    // NUL in text is no UTF-16.
    const std::size_t enough = n / 4;
    return (odd >= enough && even == 0) || (even >= enough && odd == 0);
}

void EncodingSniffer::Feed(std::string_view chunk)
{
    if (start_.size() < sizeof startBytes_) {
        const std::size_t n = std::min(chunk.size(), sizeof startBytes_ - start_.size());
        std::memcpy(startBytes_ + start_.size(), chunk.data(), n);
        start_ = std::string_view(startBytes_, start_.size() + n);
    }
    // The whole lines look for a NUL byte themselves; the rest of the chunk
    // is looked through here.
    const std::string_view all = chunk;
    std::size_t wholeAt = 0, wholeSize = 0;
    FeedText(chunk, wholeAt, wholeSize);
    const auto lookForNul = [&](std::string_view part) {
        if (!nul_ && std::memchr(part.data(), '\0', part.size()) != nullptr) nul_ = true;
    };
    lookForNul(all.substr(0, wholeAt));
    lookForNul(all.substr(wholeAt + wholeSize));
}

void EncodingSniffer::FeedText(std::string_view chunk, std::size_t& wholeAt, std::size_t& wholeSize)
{
    const char* const first = chunk.data();
    // A LF or CR never falls inside a character in either encoding, so
    // each line is judged on its own; lines of ASCII alone read the same
    // both ways and are passed over eight bytes at a time.
    // Whole lines are tried once a chunk, where its first line starts or
    // where the line the last chunk cut off ends.
    bool wholeLinesTried = !wholeLines_;
    while (!chunk.empty()) {
        if (!wholeLinesTried && Clean()) {
            wholeLinesTried = true;
            wholeAt = static_cast<std::size_t>(chunk.data() - first);
            wholeSize = FeedWholeLines(chunk);
            chunk.remove_prefix(wholeSize);
            if (chunk.empty()) return;
        }
        if (Clean()) {
            const std::size_t ascii = ascii::RunLength(chunk);
            if (ascii == chunk.size()) return;
            // The lines before the one with the first other byte are ASCII.
            std::size_t lineStart = ascii;
            while (lineStart > 0 && chunk[lineStart - 1] != '\n' && chunk[lineStart - 1] != '\r') --lineStart;
            chunk.remove_prefix(lineStart);
        }
        const std::size_t lineFeed = chunk.find('\n');
        const std::size_t end = std::min(lineFeed, chunk.substr(0, lineFeed).find('\r'));
        FeedLine(chunk.substr(0, end), end != std::string_view::npos);
        if (end == std::string_view::npos) return;
        EndLine();
        chunk.remove_prefix(end + 1);
    }
}

namespace {

// Per byte of a block of sixty-four, a bit: a line end, a byte from 80 up,
// a byte from E0 up (in valid UTF-8, the lead of a character of three or
// four), a byte no UTF-8 character starts with (80 to C1, F5 up), a NUL byte.
struct BlockMarks {
    std::uint64_t ends, high, wide, noUtf8Start, nul;
};

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define SNIFFER_WIDE_MARKS 1

__attribute__((target("avx2"))) inline std::uint64_t Bits32(__m256i mask, int k)
{
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(mask))) << (32 * k);
}

// A whole block's marks thirty-two bytes at a time, where the processor
// has AVX2; as the loop below.
__attribute__((target("avx2"))) inline BlockMarks WideMarksOf(const unsigned char* p)
{
    BlockMarks marks{0, 0, 0, 0, 0};
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), zero = _mm256_setzero_si256();
    const __m256i wideFrom = _mm256_set1_epi8(static_cast<char>(0xE0)), tooLarge = _mm256_set1_epi8(static_cast<char>(0xF5));
    const __m256i high = _mm256_set1_epi8(static_cast<char>(0x80)), continuations = _mm256_set1_epi8(0xC1 - 0x80);
    for (int k = 0; k < 2; ++k) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
        marks.ends |= Bits32(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf), _mm256_cmpeq_epi8(bytes, cr)), k);
        marks.high |= Bits32(bytes, k);
        marks.wide |= Bits32(_mm256_cmpeq_epi8(_mm256_max_epu8(bytes, wideFrom), bytes), k);
        const __m256i fromHigh = _mm256_sub_epi8(bytes, high);
        marks.noUtf8Start |= Bits32(_mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(fromHigh, continuations), fromHigh),
                                                    _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, tooLarge), bytes)),
                                    k);
        marks.nul |= Bits32(_mm256_cmpeq_epi8(bytes, zero), k);
    }
    return marks;
}
#endif

BlockMarks MarksOf(const unsigned char* p, std::size_t n)
{
    BlockMarks marks{0, 0, 0, 0, 0};
#if defined(__SSE2__)
    if (n == 64) {
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
        const __m128i wideFrom = _mm_set1_epi8(static_cast<char>(0xE0)), tooLarge = _mm_set1_epi8(static_cast<char>(0xF5));
        const __m128i high = _mm_set1_epi8(static_cast<char>(0x80)), continuations = _mm_set1_epi8(0xC1 - 0x80);
        const auto bits = [](__m128i mask, int k) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask))) << (16 * k);
        };
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            marks.ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)), k);
            marks.high |= bits(bytes, k);
            marks.wide |= bits(_mm_cmpeq_epi8(_mm_max_epu8(bytes, wideFrom), bytes), k);
            const __m128i fromHigh = _mm_sub_epi8(bytes, high);  // 80 to C1: at most C1 - 80
            marks.noUtf8Start |= bits(_mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(fromHigh, continuations), fromHigh),
                                                   _mm_cmpeq_epi8(_mm_max_epu8(bytes, tooLarge), bytes)),
                                      k);
            marks.nul |= bits(_mm_cmpeq_epi8(bytes, zero), k);
        }
        return marks;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (p[i] == '\n' || p[i] == '\r') marks.ends |= bit;
        if (p[i] >= 0x80) marks.high |= bit;
        if (p[i] >= 0xE0) marks.wide |= bit;
        if ((p[i] >= 0x80 && p[i] <= 0xC1) || p[i] >= 0xF5) marks.noUtf8Start |= bit;
        if (p[i] == 0) marks.nul |= bit;
    }
    return marks;
}

// What the block loop below finds in a chunk's whole lines.
struct WholeLineCounts {
    std::size_t wideLines = 0;    // as UTF-8: lines with a wide character
    std::size_t noUtf8Lines = 0;  // as CP932: lines no UTF-8
    bool nul = false;
};

// The chunk's whole lines, sixty-four bytes a block; `readLine` is called
// with each line whose bytes must be read again (and whose counts it
// takes). `Wide`: compiled for AVX2, marks thirty-two bytes at a time, and
// the bit counts in one instruction.
template <bool Wide, class ReadLine>
[[gnu::always_inline]] inline WholeLineCounts CountWholeLines(std::string_view lines, bool asUtf8, ReadLine& readLine)
{
    const auto* const p = reinterpret_cast<const unsigned char*>(lines.data());
    const auto count = [](std::uint64_t x) {
        if constexpr (Wide) {
            return static_cast<std::size_t>(__builtin_popcountll(x));
        } else {
            return static_cast<std::size_t>(bits::Count(x));
        }
    };
    WholeLineCounts counts;
    std::size_t lineStart = 0;
    bool high = false, wide = false;  // of the line so far
    bool noUtf8 = false;  // the line so far is no UTF-8: a high byte after a low one starts no character
    bool highLast = false;  // the last block's last byte was high
    for (std::size_t at = 0; at < lines.size(); at += 64) {
        const std::size_t n = std::min<std::size_t>(64, lines.size() - at);
        BlockMarks marks;
#ifdef SNIFFER_WIDE_MARKS
        if constexpr (Wide) {
            marks = n == 64 ? WideMarksOf(p + at) : MarksOf(p + at, n);
        } else {
            marks = MarksOf(p + at, n);
        }
#else
        marks = MarksOf(p + at, n);
#endif
        counts.nul = counts.nul || marks.nul != 0;
        // Which of the block's lines have a high or a wide byte, with no
        // branch per line: the bits between two line ends are all ones in
        // ~ends, so adding any of them carries into the line end that
        // follows, and no further; the carry in is the line so far, the
        // carry out the line going on.
        const std::uint64_t within = ~marks.ends & (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1);
        const auto reaching = [&](std::uint64_t bits, bool& open) {
            const std::uint64_t part = within + bits;
            const std::uint64_t sum = part + std::uint64_t{open};
            const bool carried = part < within, carriedIn = sum < part;
            // A short block has nothing from byte n on: a carry out lands there.
            open = n == 64 ? carried || carriedIn : ((sum >> n) & 1) != 0;
            return sum & marks.ends;
        };
        const bool highBefore = high, wideBefore = wide;
        const std::uint64_t highEnds = reaching(marks.high, high);
        const std::uint64_t wideEnds = reaching(marks.wide, wide);
        // Only the lines with a high byte are read again. As UTF-8, those
        // with a wide byte are counted as they are. As CP932, a high byte
        // after a low one (or first on its line) must start a UTF-8
        // character: a line with one that cannot is wrong as UTF-8, and
        // that is all it counts for (a CP932 kanji's lead from 81 to 9F, a
        // half-width kana from A1 to BF).
        std::uint64_t toRead = 0, noUtf8Ends = 0;
        if (asUtf8) {
            toRead = highEnds & ~wideEnds;
        } else {
            const std::uint64_t afterLow = marks.high & ~(marks.high << 1 | std::uint64_t{highLast});
            noUtf8Ends = reaching(afterLow & marks.noUtf8Start, noUtf8);
            toRead = highEnds & ~noUtf8Ends;
        }
        if (toRead == 0) {
            // As UTF-8 the wide lines count, as CP932 the lines no UTF-8.
            counts.wideLines += count(asUtf8 ? wideEnds : 0);
            counts.noUtf8Lines += count(noUtf8Ends);
        } else {
            high = highBefore;
            wide = wideBefore;
            std::uint64_t ends = marks.ends;
            std::uint64_t line = ~std::uint64_t{0};  // this block's bits from the line's start on
            while (ends != 0) {
                const int end = std::countr_zero(ends);
                const std::uint64_t bits = line & ((std::uint64_t{1} << end) - 1);
                high = high || (marks.high & bits) != 0;
                wide = wide || (marks.wide & bits) != 0;
                // As EndLine() counts such a line; an ASCII or empty line counts nothing.
                if (asUtf8 && wide) {
                    ++counts.wideLines;
                } else if (high) {
                    readLine(lines.substr(lineStart, at + static_cast<std::size_t>(end) - lineStart));
                }
                lineStart = at + static_cast<std::size_t>(end) + 1;
                line = end == 63 ? 0 : ~((std::uint64_t{2} << end) - 1);
                high = wide = false;
                ends &= ends - 1;
            }
            high = high || (marks.high & line) != 0;
            wide = wide || (marks.wide & line) != 0;
        }
        if (marks.ends != 0) lineStart = at + 64 - static_cast<std::size_t>(std::countl_zero(marks.ends));
        highLast = (marks.high >> 63) != 0;
    }
    return counts;
}

#ifdef SNIFFER_WIDE_MARKS
template <class ReadLine>
__attribute__((target("avx2,popcnt,bmi"))) WholeLineCounts CountWholeLinesWide(std::string_view lines, bool asUtf8,
                                                                         ReadLine& readLine)
{
    return CountWholeLines<true>(lines, asUtf8, readLine);
}
#endif

}  // namespace

// The chunk's lines up to its last line end, when they are all valid UTF-8
// or all valid CP932, each checked at once. All valid UTF-8: a line with a
// character of three or four bytes is wrong as CP932 whatever its bytes,
// one of ASCII alone is right both ways, and only the others are read as
// CP932. Answers the bytes it took: none when the lines are neither, and
// the line-by-line reading takes them.
std::size_t EncodingSniffer::FeedWholeLines(std::string_view chunk)
{
    std::size_t lastEnd = chunk.find_last_of("\r\n");
    if (lastEnd == std::string_view::npos) return 0;
    const std::string_view lines = chunk.substr(0, lastEnd + 1);
    // Valid CP932 throughout, each line is too (a LF or CR is no trail byte):
    // then only the lines with a byte from 80 up are read as UTF-8.
    const bool asUtf8 = utf8::IsValid(lines);
    if (!asUtf8 && !cp932::IsValid(lines)) return 0;
    const auto readLine = [&](std::string_view text) {
        if (asUtf8) {
            FeedLine(text, true);
        } else {
            FeedUtf8(text);
            line_.cp932Unread = WideUtf8SoFar();  // as FeedLine() leaves such a line
        }
        EndLine();
    };
#ifdef SNIFFER_WIDE_MARKS
    const WholeLineCounts counts = simd::Wide() ? CountWholeLinesWide(lines, asUtf8, readLine)
                                                : CountWholeLines<false>(lines, asUtf8, readLine);
#else
    const WholeLineCounts counts = CountWholeLines<false>(lines, asUtf8, readLine);
#endif
    utf8Wrong_ += counts.noUtf8Lines;
    cp932Wrong_ += counts.wideLines;
    cp932Unread_ += counts.wideLines;
    wide_ = wide_ || counts.wideLines > 0;
    nul_ = nul_ || counts.nul;
    return lines.size();
}

bool EncodingSniffer::WideUtf8SoFar() const { return !line_.utf8Bad && line_.wide && utf8Carried_ == 0; }

bool EncodingSniffer::Clean() const
{
    return !line_.utf8Bad && !line_.cp932Bad && !line_.wide && utf8Carried_ == 0 && !cp932Carried_;
}

void EncodingSniffer::FeedLine(std::string_view part, bool lineEnds)
{
    if (part.empty()) return;
    FeedUtf8(part);
    if (lineEnds && WideUtf8SoFar()) {
        line_.cp932Unread = true;
        return;
    }
    FeedCp932(part);
}

void EncodingSniffer::FeedUtf8(std::string_view part)
{
    if (line_.utf8Bad) return;
    const auto bad = [&] {
        line_.utf8Bad = true;
        utf8Carried_ = 0;
    };
    std::size_t i = 0;
    if (utf8Carried_ > 0) {
        // The rest of a character cut by the last chunk's edge.
        const std::size_t need = Utf8Length(utf8Carry_[0]);
        while (utf8Carried_ < need && i < part.size()) {
            if (!utf8::IsContinuation(part[i])) return bad();
            utf8Carry_[utf8Carried_++] = static_cast<unsigned char>(part[i++]);
        }
        if (utf8Carried_ < need) return;
        const utf8::Character ch = utf8::DecodeOne(std::string_view(reinterpret_cast<char*>(utf8Carry_), need));
        if (ch.length != need) return bad();
        line_.wide = line_.wide || need > 2;
        utf8Carried_ = 0;
    }
    while (i < part.size()) {
        bool wide = false;
        i += utf8::ValidPrefix(part.substr(i), wide);
        line_.wide = line_.wide || wide;
        if (i >= part.size()) break;
        const utf8::Character ch = utf8::DecodeOne(part.substr(i));
        if (ch.length != 0) {
            line_.wide = line_.wide || ch.length > 2;
            i += ch.length;
            continue;
        }
        // A character cut by the chunk's edge waits for the next chunk.
        const std::size_t need = Utf8Length(static_cast<unsigned char>(part[i]));
        const std::size_t left = part.size() - i;
        if (need == 0 || left >= need) return bad();
        for (std::size_t k = 1; k < left; ++k) {
            if (!utf8::IsContinuation(part[i + k])) return bad();
        }
        for (std::size_t k = 0; k < left; ++k) utf8Carry_[k] = static_cast<unsigned char>(part[i + k]);
        utf8Carried_ = left;
        return;
    }
}

void EncodingSniffer::FeedCp932(std::string_view part)
{
    if (line_.cp932Bad) return;
    if (cp932Carried_) {
        const char pair[2] = {cp932Carry_, part[0]};
        cp932Carried_ = false;
        if (cp932::DecodeOne(std::string_view(pair, 2)).length != 2) {
            line_.cp932Bad = true;
            return;
        }
        part.remove_prefix(1);
    }
    part.remove_prefix(cp932::ValidPrefix(part));
    if (part.empty()) return;
    // A lead byte at the chunk's edge waits for its trail byte.
    if (part.size() == 1) {
        cp932Carried_ = true;
        cp932Carry_ = part[0];
    } else {
        line_.cp932Bad = true;
    }
}

EncodingSniffer::Line EncodingSniffer::Closed() const
{
    Line line = line_;
    // A character still waiting for its rest is cut off.
    if (utf8Carried_ > 0) line.utf8Bad = true;
    if (cp932Carried_) line.cp932Bad = true;
    return line;
}

void EncodingSniffer::EndLine()
{
    const Line line = Closed();
    const bool wideUtf8 = !line.utf8Bad && line.wide;
    utf8Wrong_ += line.utf8Bad ? 1 : 0;
    cp932Wrong_ += line.cp932Bad || wideUtf8 ? 1 : 0;
    cp932Invalid_ += line.cp932Bad ? 1 : 0;
    cp932Unread_ += line.cp932Unread && !line.cp932Bad ? 1 : 0;
    wide_ = wide_ || wideUtf8;
    line_ = Line{};
    utf8Carried_ = 0;
    cp932Carried_ = false;
}

std::size_t EncodingSniffer::WrongLinesAsUtf8() const { return utf8Wrong_ + (Closed().utf8Bad ? 1 : 0); }

std::size_t EncodingSniffer::WrongLinesAsCp932() const
{
    const Line line = Closed();
    return cp932Wrong_ + (line.cp932Bad || (!line.utf8Bad && line.wide) ? 1 : 0);
}

SniffedEncoding EncodingSniffer::Verdict() const
{
    if (LooksLikeUtf16(start_)) return SniffedEncoding::Utf16;
    if (nul_) return SniffedEncoding::NotText;
    if (StartsWithByteOrderMark()) return SniffedEncoding::Utf8;
    const std::size_t utf8 = WrongLinesAsUtf8();
    const std::size_t cp932 = WrongLinesAsCp932();
    if (utf8 != cp932) return utf8 < cp932 ? SniffedEncoding::Utf8 : SniffedEncoding::Cp932;
    const Line line = Closed();
    return wide_ || (!line.utf8Bad && line.wide) ? SniffedEncoding::Utf8 : SniffedEncoding::Cp932;
}

std::optional<SniffedEncoding> SniffEncoding(ByteSource& in, const std::function<void(std::size_t)>& progress)
{
    EncodingSniffer sniffer;
    std::vector<char> buffer(std::size_t{1} << 20);
    std::size_t read = 0;
    while (true) {
        const std::optional<std::size_t> got = in.Read(buffer.data(), buffer.size());
        if (!got) return std::nullopt;
        if (*got == 0) return sniffer.Verdict();
        sniffer.Feed(std::string_view(buffer.data(), *got));
        if (sniffer.HasNulByte()) return sniffer.Verdict();
        read += *got;
        if (progress) progress(read);
    }
}
