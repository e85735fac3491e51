/*
 * Both functions hold the clipboard only while they move text as CF_UNICODETEXT, and close it
 * before returning so that the control under test can open it in turn.
 */
#pragma once

// The clipboard's text, read and set as a test needs it.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

inline std::wstring Clipboard()
{
    // Empty text also stands for a clipboard that would not open or holds no text.
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

inline void SetClipboard(const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}
