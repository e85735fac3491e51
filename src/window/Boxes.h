#pragma once

// The window's small boxes, each its model in the one box builder: the
// code finder, the time entry and the month file, with the file dialogs
// that lead to the month file and save its template.

#include <QString>
#include <optional>

#include "catalogue/SearchConditions.h"
#include "form/FormState.h"

class QWidget;

namespace Boxes {

// "サービスコードから探す": the set of choices that gives the code typed,
// for the form; nothing where the box was closed without one.
std::optional<TSearchConditions> FindCode(QWidget* owner, const form::RegionalSeparators& separators);

// "時刻から入力": the form's choices with what the times typed give;
// nothing where the box was closed without them.
std::optional<TSearchConditions> EnterTimes(QWidget* owner, const TSearchConditions& form,
                                            const form::RegionalSeparators& separators);

// 「まとめて検索（CSV・Excel ファイル）」 over the file at `path`.
void RunMonthFile(QWidget* owner, const QString& path);
// The file dialog for a month file, then its box; nothing when none is chosen.
void ChooseMonthFile(QWidget* owner);
// The template saved where the user says.
void SaveTemplate(QWidget* owner);

}  // namespace Boxes
