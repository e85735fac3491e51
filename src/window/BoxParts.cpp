/*
 * Gives small modal boxes their captions and runs them centred over an owner, or where the system
 * puts them without one.
 */
#include "window/BoxParts.h"

#include <QLabel>

#include "window/WindowLook.h"

namespace BoxParts {

void Caption(QWidget* box, std::string_view text, const form::Rect& rect, QWidget* buddy)
{
    auto* label = new QLabel(WindowLook::FromUtf8(text), box);
    label->setGeometry(ToQt(rect));
    label->setBuddy(buddy);
    // Drops the last character whatever it is, so `text` must end in its colon: "AB：" names the
    // control "AB".
    buddy->setAccessibleName(WindowLook::FromUtf8(text).chopped(1));
}

int RunOver(QDialog& box, QWidget* owner)
{
    box.setWindowModality(Qt::ApplicationModal);
    if (owner != nullptr) {
        const QRect frame = owner->frameGeometry();
        box.move(frame.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    return box.exec();
}

}  // namespace BoxParts
