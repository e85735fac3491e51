// The numeric box on the real edit control: the key table through real
// WM_CHAR messages, the dialog code, and what the key filter leaves alone.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "win32/TEditEx.h"
#include "win32/Wide.h"

namespace {

class NumericBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent =
            CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | TEditEx::Styles(true, false), 10, 10, 80, 24,
                              parent, nullptr, nullptr, nullptr);
        SendMessageW(box, EM_SETLIMITTEXT, 3, 0);
        TEditEx::Attach(box);
    }
    void TearDown() override { DestroyWindow(parent); }

    std::string Text() const
    {
        wchar_t text[64] = {};
        GetWindowTextW(box, text, 64);
        return Narrow(text);
    }

    HWND parent = nullptr;
    HWND box = nullptr;
};

struct CharCase {
    const char* text;
    int start, end;  // the selection before the character
    wchar_t c;
    const char* after;
};

TEST_F(NumericBox, EveryTypedCharacterGoesThroughTheKeyFilter)
{
    const CharCase cases[] = {
        {"12", 2, 2, L'3', "123"},      // a digit
        {"-5", 0, 0, L'1', "-5"},       // no digit in front of a minus sign
        {"-12", 0, 3, L'3', "-12"},     // also when the whole text is selected
        {"12", 0, 2, L'3', "3"},        // the selection replaced
        {"5", 0, 0, L'-', "-5"},        // a minus sign first
        {"5", 1, 1, L'-', "5"},         // and nowhere else
        {"-5", 0, 0, L'-', "-5"},       // and once
        {"1.", 2, 2, L'.', "1.."},      // a decimal point anywhere, any number of times
        {"12", 2, 2, L'\b', "1"},       // Backspace deletes
        {"-1", 1, 1, L'\b', "1"},       // the minus sign too
        {"12", 2, 2, L'\r', "12"},      // Enter never breaks the line
        {"12", 2, 2, L'\x1b', "12"},    // Escape types nothing
        {"12", 2, 2, L'\t', "12"},      // nor does Tab
        {"12", 2, 2, L'a', "12"},       // letters,
        {"12", 2, 2, L' ', "12"},       // blanks,
        {"12", 2, 2, L',', "12"},       // other punctuation,
        {"12", 2, 2, L'\x16', "12"},    // the paste shortcut's character,
        {"12", 2, 2, L'\xFF11', "12"},  // a full-width digit
        {"123", 3, 3, L'4', "123"},     // at most three characters
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " [" + std::to_string(c.start) + ", " + std::to_string(c.end) + ") + " +
                     std::to_string(static_cast<unsigned>(c.c)));
        SetWindowTextW(box, Wide(c.text).c_str());
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        SendMessageW(box, WM_CHAR, c.c, 1);
        EXPECT_EQ(Text(), c.after);
    }
}

TEST_F(NumericBox, TextFromTheClipboardIsNotFiltered)
{
    SetWindowTextW(box, L"");
    ASSERT_TRUE(OpenClipboard(parent));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4 * sizeof(wchar_t));
    std::wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), L"a-b");
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    SendMessageW(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), "a-b");
}

// Tab and Enter are the window's: the box asks for neither, and keeps the
// arrows and its characters.
TEST_F(NumericBox, TheDialogCodeGivesTabAndEnterToTheWindow)
{
    MSG enter{box, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    const LRESULT code = SendMessageW(box, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter));
    EXPECT_EQ(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS), 0);
    EXPECT_NE(code & DLGC_WANTARROWS, 0);
    EXPECT_NE(code & DLGC_WANTCHARS, 0);
    EXPECT_NE(GetWindowLongW(box, GWL_STYLE) & ES_MULTILINE, 0) << "multi-line, for every alignment";
    EXPECT_NE(GetWindowLongW(box, GWL_STYLE) & ES_RIGHT, 0);
}

}  // namespace
