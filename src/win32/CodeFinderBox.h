#pragma once

// The box "サービスコードから探す" on the Win32 API: the code finder in the
// box builder. Enter or a double-click on a set closes it with that set
// (the first where none is picked); Escape closes it with nothing.

#include <windows.h>

#include <optional>
#include <utility>

#include "catalogue/SearchConditions.h"
#include "form/FinderWords.h"
#include "form/FormState.h"
#include "win32/BoxDialog.h"

namespace win32::CodeFinderBox {

// The controls' identifiers in the box.
namespace part = form::finder::part;
inline constexpr int CodeField = BoxDialog::PartId(part::Code);
inline constexpr int NameField = BoxDialog::PartId(part::Name);
inline constexpr int UnitsField = BoxDialog::PartId(part::Units);
inline constexpr int ChoicesList = BoxDialog::PartId(part::Choices);
inline constexpr int MessageText = BoxDialog::PartId(part::Message);

// Called once the box is built, before its loop runs: a test posts the
// keys a person would press. The box still runs.
using Observer = BoxDialog::Observer;
inline void SetObserver(Observer observer) { BoxDialog::SetObserver(form::BoxId::CodeFinder, std::move(observer)); }

std::optional<TSearchConditions> Run(HWND owner, HFONT font, UINT dpi, const form::RegionalSeparators& separators);

}  // namespace win32::CodeFinderBox
