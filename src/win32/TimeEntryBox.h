#pragma once

// The box "時刻から入力" on the Win32 API: a modal dialog of the system's
// own controls, a view of the time entry, placed from its layout and scaled
// to the owner's DPI. Enter closes it with the form's choices and what the
// times give; Escape closes it with nothing. Each caption is created just
// before its control, so that the system names the control after it.

#include <windows.h>

#include <functional>
#include <optional>

#include "catalogue/SearchConditions.h"
#include "form/FormState.h"

namespace win32::TimeEntryBox {

// The controls' identifiers in the box.
enum : int { StartField = 301, EndField, MinutesField, BandCaption, BandField, AdditionField, MessageText };

// Called once the box is built, before its loop runs: a test posts the
// keys a person would press. The box still runs.
using Observer = std::function<void(HWND box)>;
void SetObserver(Observer observer);

std::optional<TSearchConditions> Run(HWND owner, HFONT font, UINT dpi, const TSearchConditions& form,
                                     const form::RegionalSeparators& separators);

}  // namespace win32::TimeEntryBox
