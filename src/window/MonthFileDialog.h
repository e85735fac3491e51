#pragma once

#include <QString>

class QWidget;

// The box 「まとめて検索（CSV・Excel ファイル）」 over the window: a view of the month
// file's run. It runs the file at once, off the window's thread, with its
// bar and 中止; then says what came of it and offers the result.
namespace MonthFileDialog {

void Run(QWidget* owner, const QString& path);

// The file dialog for a CSV file, then the box; nothing when none is chosen.
void ChooseAndRun(QWidget* owner);

// The template saved where the user says.
void SaveTemplate(QWidget* owner);

}  // namespace MonthFileDialog
