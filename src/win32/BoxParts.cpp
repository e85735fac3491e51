#include "win32/BoxParts.h"

#include "win32/WinLook.h"
#include "win32/Wide.h"

namespace win32::BoxParts {

INT_PTR Run(HWND owner, DLGPROC proc, LPARAM param)
{
    // A template with no controls: they are placed in pixels from the
    // layout, not in dialog units.
    struct alignas(DWORD) Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title;
    } blank{};
    blank.dialog.style = BoxStyle;
    blank.dialog.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &blank.dialog, owner, proc, param);
}

void Place(HWND box, int width, int height, UINT dpi)
{
    RECT outer{0, 0, WinLook::Scale(width, dpi), WinLook::Scale(height, dpi)};
    AdjustWindowRectExForDpi(&outer, BoxStyle, FALSE, WS_EX_DLGMODALFRAME, dpi);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    RECT owner{};
    GetWindowRect(GetWindow(box, GW_OWNER), &owner);
    SetWindowPos(box, nullptr, (owner.left + owner.right - w) / 2, (owner.top + owner.bottom - h) / 2, w, h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND Add(HWND box, HFONT font, UINT dpi, const wchar_t* cls, std::string_view text, DWORD style, const form::Rect& at,
         int id, DWORD exStyle)
{
    const RECT r = WinLook::Scale(at, dpi);
    HWND control = CreateWindowExW(exStyle, cls, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, box,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

}  // namespace win32::BoxParts
