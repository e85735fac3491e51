#include "workbook/CellText.h"

#include <optional>

namespace workbook {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithFolded(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != word[i]) return false;
    }
    return true;
}

// A number as the cell's XML writes it (-12, 0.375, 4.6402375E4), read as
// its decimal digits, exactly and the same on every system: no binary
// rounding and no locale has a say in what a cell shows.
struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, no leading zeros ("" for zero)
    int exponent = 0;    // the value is digits × 10^exponent
};

std::optional<Decimal> ParseNumber(std::string_view text)
{
    Decimal d;
    std::size_t at = 0;
    d.negative = at < text.size() && text[at] == '-';
    if (d.negative || (at < text.size() && text[at] == '+')) ++at;
    bool any = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, any = true) {
        if (!d.digits.empty() || text[at] != '0') d.digits += text[at];
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, any = true) {
            if (!d.digits.empty() || text[at] != '0') d.digits += text[at];
            --d.exponent;
        }
    }
    if (!any) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool down = at < text.size() && text[at] == '-';
        if (down || (at < text.size() && text[at] == '+')) ++at;
        int power = 0;
        bool digits = false;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, digits = true) {
            if (power < 100000) power = power * 10 + (text[at] - '0');
        }
        if (!digits) return std::nullopt;
        d.exponent += down ? -power : power;
    }
    if (at != text.size()) return std::nullopt;
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    if (d.digits.empty()) d.exponent = 0;
    if (d.exponent > 400 || d.exponent < -400) return std::nullopt;  // past any number a cell holds
    return d;
}

// As a spreadsheet's General format writes a number: to fifteen
// significant digits, in plain digits, or with an exponent past them.
std::string Plain(Decimal d)
{
    if (d.digits.empty()) return "0";
    if (d.digits.size() > 15) {
        // Rounded half up at the sixteenth digit.
        const bool up = d.digits[15] >= '5';
        d.exponent += static_cast<int>(d.digits.size()) - 15;
        d.digits.resize(15);
        if (up) {
            std::size_t i = d.digits.size();
            while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
            if (i == 0) {
                d.digits.insert(d.digits.begin(), '1');
                d.digits.pop_back();
                ++d.exponent;
            } else {
                ++d.digits[i - 1];
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0') {
            d.digits.pop_back();
            ++d.exponent;
        }
    }
    const int size = static_cast<int>(d.digits.size());
    const int point = size + d.exponent;  // digits before the decimal point
    std::string out = d.negative ? "-" : "";
    if (point > 15 || point < -4) {
        // 1.5E+20, 1E-06
        out += d.digits.substr(0, 1);
        if (size > 1) out += "." + d.digits.substr(1);
        const int power = point - 1;
        out += power < 0 ? "E-" : "E+";
        const int magnitude = power < 0 ? -power : power;
        out += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
        return out;
    }
    if (point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-point), '0') + d.digits;
    if (point >= size) return out + d.digits + std::string(static_cast<std::size_t>(point - size), '0');
    return out + d.digits.substr(0, static_cast<std::size_t>(point)) + "." + d.digits.substr(static_cast<std::size_t>(point));
}

// The whole days and the `unit`s (minutes or seconds of a day, to the
// nearest) of a number of days that is not negative; none past any date.
std::optional<std::pair<long long, long long>> DaysAndUnits(const Decimal& d, long long unit)
{
    const int size = static_cast<int>(d.digits.size());
    const int point = size + d.exponent;
    if (point > 9) return std::nullopt;
    long long days = 0;
    for (int i = 0; i < point; ++i) days = days * 10 + (i < size ? d.digits[static_cast<std::size_t>(i)] - '0' : 0);
    // The fraction to thirteen places: a second's hundred-thousandth, and
    // room for the unit's product in 64 bits.
    long long numerator = 0, denominator = 1;
    for (int place = 1; place <= 13; ++place) {
        const int i = point + place - 1;
        numerator = numerator * 10 + (i >= 0 && i < size ? d.digits[static_cast<std::size_t>(i)] - '0' : 0);
        denominator *= 10;
    }
    return std::pair{days, (2 * numerator * unit + denominator) / (2 * denominator)};
}

std::string TwoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The date `days` after 1970-01-01.
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Days from 1970-01-01 to 1899-12-30 and to 1904-01-01.
constexpr long long Epoch1899 = -25569, Epoch1904 = -24107;

std::string DateText(long long serial, DateSystem dates)
{
    long long y = 0;
    unsigned m = 0, d = 0;
    if (dates == DateSystem::From1904) {
        CivilFromDays(Epoch1904 + serial, y, m, d);
    } else if (serial == 60) {
        return "1900/02/29";  // the day the spreadsheets count that never was
    } else {
        // Before it, days count from 1899-12-31, after it from 1899-12-30; day
        // 0 is shown as 1899-12-30, as Calc shows it.
        CivilFromDays(Epoch1899 + serial + (serial >= 1 && serial < 60 ? 1 : 0), y, m, d);
    }
    return std::to_string(y) + "/" + TwoDigits(static_cast<long long>(m)) + "/" + TwoDigits(static_cast<long long>(d));
}

}  // namespace

NumberFormat BuiltInFormat(std::uint32_t id)
{
    switch (id) {
    case 18:  // h:mm AM/PM
    case 20:  // h:mm
    case 32:  // h"時"mm"分"
        return {Shown::Time, false};
    case 19:  // h:mm:ss AM/PM
    case 21:  // h:mm:ss
    case 33:  // h"時"mm"分"ss"秒"
    case 45:  // mm:ss
    case 46:  // [h]:mm:ss
    case 47:  // mmss.0
        return {Shown::Time, true};
    case 22:  // m/d/yyyy h:mm
        return {Shown::DateTime, false};
    default:
        break;
    }
    // The dates: m/d/yyyy and its kin, and the Japanese locale's (eras, 年月日).
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return {Shown::Date, false};
    return {};
}

NumberFormat FormatOfCode(std::string_view code)
{
    if (code.empty() || StartsWithFolded(code, 0, "general")) return {};
    bool date = false, time = false, seconds = false, number = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';') break;  // the first section: the one for positive numbers
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') {
            ++i;  // an escaped character, a padding or a fill
            continue;
        }
        if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // [h], [mm], [ss]: elapsed time; anything else (a colour, a
            // locale, a condition) says nothing of the kind.
            if (!inside.empty() && (Lower(inside[0]) == 'h' || Lower(inside[0]) == 'm' || Lower(inside[0]) == 's')) {
                time = true;
                seconds = seconds || Lower(inside[0]) == 's';
            }
            i = close;
            continue;
        }
        if (StartsWithFolded(code, i, "am/pm") || StartsWithFolded(code, i, "a/p")) {
            time = true;
            i += StartsWithFolded(code, i, "am/pm") ? 4u : 2u;
            continue;
        }
        if (code.substr(i).rfind("午前/午後", 0) == 0) {
            time = true;
            i += std::string_view("午前/午後").size() - 1;
            continue;
        }
        switch (Lower(c)) {
        case '0':
        case '#':
        case '?':
        case '@':
            number = true;
            break;
        case 'y':
        case 'd':
        case 'e':
        case 'g':
            date = true;
            break;
        case 'h':
            time = true;
            break;
        case 's':
            time = seconds = true;
            break;
        case 'm':
            break;  // a month or minutes: the letters around it tell, below
        default:
            break;
        }
    }
    if (number && !time) return {};  // 0.00, #,##0, 0.00E+00, @: numbers (and text)
    // m alone is a month: m/d, mmm, yyyy"年"m"月".
    if (!time && !date && code.find_first_of("mM") != std::string_view::npos) date = true;
    if (date && time) return {Shown::DateTime, seconds};
    if (date) return {Shown::Date, false};
    if (time) return {Shown::Time, seconds};
    return {};
}

std::string ShownText(std::string_view value, NumberFormat format, DateSystem dates)
{
    const std::optional<Decimal> number = ParseNumber(value);
    if (!number) return std::string(value);
    if (format.shown == Shown::Number || number->negative) return Plain(*number);
    const long long unit = format.seconds ? 86400 : 1440;
    const std::optional<std::pair<long long, long long>> split = DaysAndUnits(*number, unit);
    if (!split) return Plain(*number);
    long long day = split->first, ticks = split->second;
    if (format.shown == Shown::Date) return DateText(day, dates);
    if (ticks == unit && format.shown == Shown::DateTime) {
        ++day;  // rounded up to the next day's midnight
        ticks = 0;
    }
    const long long minutes = format.seconds ? ticks / 60 : ticks;
    std::string time = std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60);
    if (format.seconds) time += ":" + TwoDigits(ticks % 60);
    if (format.shown == Shown::Time) return time;
    return DateText(day, dates) + " " + time;
}

std::string ColumnLetters(std::uint32_t column)
{
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

CellAt ParseCellReference(std::string_view reference)
{
    CellAt at;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
        at.column = at.column * 26 + static_cast<std::uint32_t>(reference[i] - 'A' + 1);
        if (at.column > 16384) return {};
    }
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9'; ++i) {
        at.row = at.row * 10 + static_cast<std::uint32_t>(reference[i] - '0');
        if (at.row > 1048576) return {};
    }
    if (i != reference.size()) return {};
    return at;
}

}  // namespace workbook
