#include "win32/TEditEx.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "form/NumericText.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace TEditEx {

namespace {

using win32::TextOf;

constexpr UINT_PTR SubclassId = 1;

bool IsLowSurrogate(wchar_t c) { return (c & 0xFC00) == 0xDC00; }

// Characters in the first `units` UTF-16 units of `text`, and back.
std::size_t CharactersIn(const std::wstring& text, std::size_t units)
{
    // A character is counted at each unit that is not a low surrogate. For "a", U+1F600, "b" (four
    // units), 3 units give 2 characters, and UnitsFor turns 2 back into 3.
    units = std::min(units, text.size());
    return static_cast<std::size_t>(std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(units),
                                                  [](wchar_t c) { return !IsLowSurrogate(c); }));
}

std::size_t UnitsFor(const std::wstring& text, std::size_t characters)
{
    std::size_t units = 0;
    for (std::size_t seen = 0; units < text.size() && seen < characters; ++seen) {
        ++units;
        if (units < text.size() && IsLowSurrogate(text[units])) ++units;
    }
    return units;
}

// Text from the clipboard, as much as the box has room for counted in
// characters (the system's edit box counts otherwise for wide ones), told
// to the window as a change of the text.
void Paste(HWND edit)
{
    if ((GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0 || !OpenClipboard(edit)) return;
    std::wstring pasted;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            pasted = text;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring before = TextOf(edit);
    const auto limit = static_cast<std::size_t>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
    const form::numeric::Edit after = form::numeric::Paste(
        {Narrow(before), CharactersIn(before, start), CharactersIn(before, end)}, Narrow(pasted), limit);
    const std::wstring text = Wide(after.text);
    SetWindowTextW(edit, text.c_str());
    const std::size_t caret = UnitsFor(text, after.selectionStart);
    SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    SendMessageW(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE), reinterpret_cast<LPARAM>(edit));
}

LRESULT CALLBACK Proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE:
        // The system's answer without Tab and all keys: Tab and Enter go to
        // the window; the arrows stay with the box.
        return DefSubclassProc(edit, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    case WM_CHAR: {
        // The character handed to the box's rules; the answer applied here.
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const std::wstring shown = TextOf(edit);
        const form::numeric::Key key{static_cast<char32_t>(wParam), {GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0}};
        const auto answer = form::numeric::AnswerKey(
            {Narrow(shown), CharactersIn(shown, start), CharactersIn(shown, end)}, key,
            static_cast<std::size_t>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)), false,
            (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0);
        switch (answer.action) {
        case form::numeric::KeyAction::Replace: {
            if (answer.from == answer.to && answer.typed.empty()) return 0;  // nothing to replace: no change told
            SendMessageW(edit, EM_SETSEL, UnitsFor(shown, answer.from), static_cast<LPARAM>(UnitsFor(shown, answer.to)));
            const std::wstring typed = Wide(answer.typed);
            SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
            return 0;
        }
        case form::numeric::KeyAction::Copy:
            SendMessageW(edit, WM_COPY, 0, 0);
            return 0;
        case form::numeric::KeyAction::BoxOwn:
            break;
        case form::numeric::KeyAction::ForWindow:
        case form::numeric::KeyAction::Dropped:
            return 0;
        }
        break;
    }
    case WM_PASTE:
        Paste(edit);
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, Proc, SubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void Attach(HWND edit)
{
    SetWindowSubclass(edit, Proc, SubclassId, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

// Right wins when both flags are set.
DWORD Styles(bool right, bool centre) { return (right ? ES_RIGHT : centre ? ES_CENTER : ES_LEFT) | ES_MULTILINE; }

}  // namespace TEditEx
