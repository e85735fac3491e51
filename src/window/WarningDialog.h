#pragma once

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

// Shows `text` where the window's warning goes, beside the centre of the
// owner's frame (form::WarningTopLeft). Returns once closed.
void Show(QWidget* owner, const QString& text);

}  // namespace WarningDialog
