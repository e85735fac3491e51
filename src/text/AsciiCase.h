#pragma once

#include <string>
#include <string_view>

// Letter case of ASCII letters only; every other byte stays as it is, so
// UTF-8 and CP932 texts fold safely.
namespace ascii {

constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) c = Lower(c);
    return folded;
}

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace ascii
