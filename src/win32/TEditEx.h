#pragma once

// The numeric edit box on the Win32 edit control: the alignment and
// ES_MULTILINE as window styles, a dialog code that gives Tab and Enter
// back to the window, and every typed character through the form model's
// key filter (form/NumericText).

#include <windows.h>

namespace TEditEx {

// Makes `edit` (a system edit window) the numeric box: subclasses it and
// selects its whole text, as the box does once it has loaded.
void Attach(HWND edit);

// The styles the box adds to the edit's own: the alignment and ES_MULTILINE.
DWORD Styles(bool right, bool centre);

}  // namespace TEditEx
