#pragma once

// What the window's small modal boxes share: a box built from a blank
// template, its controls placed in pixels from a layout at the owner's DPI,
// and the box centred over its owner.

#include <windows.h>

#include <string_view>

#include "form/FormDescription.h"

namespace win32::BoxParts {

inline constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Runs `proc`'s box over `owner`, `param` given at WM_INITDIALOG.
INT_PTR Run(HWND owner, DLGPROC proc, LPARAM param);

// The box sized for a client area of `width` x `height` at 96 DPI, centred
// over its owner.
void Place(HWND box, int width, int height, UINT dpi);

HWND Add(HWND box, HFONT font, UINT dpi, const wchar_t* cls, std::string_view text, DWORD style, const form::Rect& at,
         int id, DWORD exStyle = 0);

}  // namespace win32::BoxParts
