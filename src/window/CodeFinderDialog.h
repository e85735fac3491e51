#pragma once

#include <optional>

#include "catalogue/SearchConditions.h"
#include "form/FormState.h"

class QWidget;

// The box "サービスコードから探す" over the window: a view of the code
// finder. Enter or a double-click on a set closes it with that set (the
// first where none is picked); Escape closes it with nothing.
namespace CodeFinderDialog {

std::optional<TSearchConditions> Run(QWidget* owner, const form::RegionalSeparators& separators);

}  // namespace CodeFinderDialog
