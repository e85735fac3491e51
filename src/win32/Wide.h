#pragma once

// Text between the form model (UTF-8) and the Win32 API (UTF-16).

#include <string>
#include <string_view>

#include "text/Utf16.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");

inline std::wstring Wide(std::string_view utf8)
{
    const std::u16string text = utf16::FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

inline std::string Narrow(std::wstring_view text)
{
    return utf16::ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
