#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// The modal warning dialog: caption "警告", the warning icon, the text with
// its own line breaks and one OK button that Enter and Escape both press.
// Tests install an observer that receives the finished dialog instead of
// the dialog running, so no test waits for a person.
namespace WarningDialog {

using Observer = std::function<void(QMessageBox&)>;

void SetObserver(Observer observer);

// Shows `text` with the dialog's top-left corner at `topLeft`; a coordinate
// that is negative keeps the screen-centred value. Returns once closed.
void Show(QWidget* owner, const QString& text, QPoint topLeft);

}  // namespace WarningDialog
