#pragma once

// What the files of the Win32 form share: its window classes and styles,
// its control identifiers, and the helpers more than one of them needs.

#include <windows.h>

#include <optional>
#include <string>

#include "form/FormDescription.h"
#include "form/FormFocus.h"
#include "form/FormState.h"
#include "win32/Wide.h"

namespace win32::form1 {

using form::ControlId;
using form::ControlKind;



inline constexpr wchar_t FormClass[] = L"IppatsumaruForm1";
inline constexpr wchar_t PanelClass[] = L"IppatsumaruPanel";
inline constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
inline constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;
inline constexpr int FirstControlId = 100;
// A panel asks the window to paint its background: wParam the DC, lParam the panel.
inline constexpr UINT PanelErase = WM_APP + 1;
inline constexpr UINT RunLaterFile = WM_APP + 2;  // the file the command line gave, once the loop runs

// One of the user's regional settings; `fallback` where it is missing or empty.
inline std::string UserLocaleText(LCTYPE what, const char* fallback)
{
    wchar_t text[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 16);
    if (length <= 1) return fallback;
    return Narrow(std::wstring_view(text, static_cast<std::size_t>(length - 1)));
}

// The thousands separator of the unit count and the decimal separator of
// the total-time texts, as the user has set them.
inline form::RegionalSeparators UserSeparators()
{
    return {UserLocaleText(LOCALE_STHOUSAND, ","), UserLocaleText(LOCALE_SDECIMAL, ".")};
}
inline constexpr UINT_PTR ResultFieldSubclass = 2;

inline int CommandId(ControlId id) { return FirstControlId + static_cast<int>(form::Index(id)); }

inline std::optional<ControlId> IdOfCommand(int command)
{
    const int index = command - FirstControlId;
    if (index < 0 || index >= static_cast<int>(form::ControlCount)) return std::nullopt;
    return static_cast<ControlId>(index);
}

inline std::optional<form::ListKey> ListKeyOf(WPARAM key)
{
    switch (key) {
    case VK_UP:
        return form::ListKey::Up;
    case VK_DOWN:
        return form::ListKey::Down;
    case VK_HOME:
        return form::ListKey::Home;
    case VK_END:
        return form::ListKey::End;
    case VK_PRIOR:
        return form::ListKey::PageUp;
    case VK_NEXT:
        return form::ListKey::PageDown;
    default:
        return std::nullopt;
    }
}

// The work area of the monitor a window is on: where a window is centred
// and what it stays inside.
inline form::Rect WorkArea(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& a = monitor.rcWork;
    return {a.left, a.top, a.right - a.left, a.bottom - a.top};
}


}  // namespace win32::form1
