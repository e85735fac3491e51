#pragma once

#include <optional>

#include "catalogue/SearchConditions.h"
#include "form/FormState.h"

class QWidget;

// The box "時刻から入力" over the window: a view of the time entry. Enter
// closes it with the form's choices and what the times give; Escape closes
// it with nothing.
namespace TimeEntryDialog {

std::optional<TSearchConditions> Run(QWidget* owner, const TSearchConditions& form,
                                     const form::RegionalSeparators& separators);

}  // namespace TimeEntryDialog
