#pragma once

// The box "時刻から入力" on the Win32 API: the time entry in the box
// builder. Enter closes it with the form's choices and what the times
// give; Escape closes it with nothing.

#include <windows.h>

#include <optional>
#include <utility>

#include "catalogue/SearchConditions.h"
#include "form/FormState.h"
#include "form/TimeWords.h"
#include "win32/BoxDialog.h"

namespace win32::TimeEntryBox {

// The controls' identifiers in the box.
namespace part = form::times::part;
inline constexpr int StartField = BoxDialog::PartId(part::Start);
inline constexpr int EndField = BoxDialog::PartId(part::End);
inline constexpr int MinutesField = BoxDialog::PartId(part::Minutes);
inline constexpr int BandCaption = BoxDialog::PartId(part::BandCaption);
inline constexpr int BandField = BoxDialog::PartId(part::Band);
inline constexpr int AdditionField = BoxDialog::PartId(part::Addition);
inline constexpr int MessageText = BoxDialog::PartId(part::Message);

// Called once the box is built, before its loop runs: a test posts the
// keys a person would press. The box still runs.
using Observer = BoxDialog::Observer;
inline void SetObserver(Observer observer) { BoxDialog::SetObserver(form::BoxId::TimeEntry, std::move(observer)); }

std::optional<TSearchConditions> Run(HWND owner, HFONT font, UINT dpi, const TSearchConditions& form,
                                     const form::RegionalSeparators& separators);

}  // namespace win32::TimeEntryBox
