#pragma once

// The warning: the system's message box with the warning icon, the caption
// "警告" and one OK button (Enter and Escape close it), its top-left corner
// where the window asks; on an axis where that is off the screen, where the
// system centred it. Tests look at what it would show instead of waiting
// for a person.

#include <windows.h>

#include <functional>
#include <string>

namespace WarningBox {

inline constexpr wchar_t Caption[] = L"警告";

// `topLeft` in screen coordinates; returns when the user has closed it.
void Show(HWND owner, const std::wstring& text, POINT topLeft);

// Called instead of showing the box, with what it would show.
using Observer = std::function<void(const std::wstring& text, POINT topLeft)>;
void SetObserver(Observer observer);

}  // namespace WarningBox
