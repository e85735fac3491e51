#pragma once

// A raised button that shows a picture instead of a caption and is worked
// with the mouse only: it never takes the keyboard focus. Its picture is
// drawn from the form description, as the other views draw it. A click
// reaches the parent as WM_COMMAND with BN_CLICKED.

#include <windows.h>

#include "form/FormDescription.h"
#include "win32/WinLook.h"

namespace TPictureButton {

// Registers the window class once.
void Register(HINSTANCE instance);
HWND Create(HWND parent, int id, form::ControlId button, const WinLook::Resources* look);
// The look to draw with after a change of DPI.
void SetLook(HWND button, const WinLook::Resources* look);

}  // namespace TPictureButton
