#pragma once

// The warning: the system's message box with the warning icon, the caption
// "警告" and one OK button (Enter and Escape close it), placed where the
// window's warning goes (form::WarningTopLeft, beside the centre of the
// owner's frame). Tests look at what it would show instead of waiting for
// a person.

#include <windows.h>

#include <functional>
#include <string>

namespace WarningBox {

// The caption, as the model words it.
std::wstring Caption();

// Returns when the user has closed it; `dpi` scales the offset.
void Show(HWND owner, const std::wstring& text, UINT dpi);

// Called instead of showing the box, with what it would show.
using Observer = std::function<void(const std::wstring& text)>;
void SetObserver(Observer observer);

}  // namespace WarningBox
