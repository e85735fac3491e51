#pragma once

// A window's text, read and set as the system keeps it (UTF-16).

#include <windows.h>

#include <string>

namespace win32 {

inline std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Setting the same text again costs a redraw and a change notice: skipped.
inline void SetText(HWND window, const std::wstring& text)
{
    if (TextOf(window) != text) SetWindowTextW(window, text.c_str());
}

}  // namespace win32
