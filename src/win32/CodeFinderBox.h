#pragma once

// The box "サービスコードから探す" on the Win32 API: a modal dialog of the
// system's own controls, a view of the code finder, placed from its layout
// and scaled to the owner's DPI. Enter or a double-click on a set closes it
// with that set (the first where none is picked); Escape closes it with
// nothing. Each caption is created just before its control, so that the
// system names the control after it for a screen reader.

#include <windows.h>

#include <functional>
#include <optional>

#include "catalogue/SearchConditions.h"
#include "form/FormState.h"

namespace win32::CodeFinderBox {

// The controls' identifiers in the box.
enum : int { CodeField = 201, NameField, UnitsField, ChoicesList, MessageText };

// Called once the box is built, before its loop runs: a test posts the
// keys a person would press. The box still runs.
using Observer = std::function<void(HWND box)>;
void SetObserver(Observer observer);

std::optional<TSearchConditions> Run(HWND owner, HFONT font, UINT dpi, const form::RegionalSeparators& separators);

}  // namespace win32::CodeFinderBox
