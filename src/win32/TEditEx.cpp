#include "win32/TEditEx.h"

#include <commctrl.h>

#include <string>

#include "form/NumericText.h"
#include "win32/Wide.h"

namespace TEditEx {

namespace {

constexpr UINT_PTR SubclassId = 1;

std::string TextOf(HWND edit)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

LRESULT CALLBACK Proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE:
        // The system's answer without Tab and all keys: Tab and Enter go to
        // the window; the arrows stay with the box.
        return DefSubclassProc(edit, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    case WM_CHAR: {
        DWORD start = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        const form::numeric::Modifiers modifiers{GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
        const auto role = form::numeric::RoleOf(static_cast<char32_t>(wParam), TextOf(edit), start, modifiers);
        if (role != form::numeric::KeyRole::Insert && role != form::numeric::KeyRole::Backspace) return 0;
        break;
    }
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

DWORD Styles(bool right, bool centre) { return (right ? ES_RIGHT : centre ? ES_CENTER : ES_LEFT) | ES_MULTILINE; }

}  // namespace TEditEx
