/*
 * Builds a one-button warning box, places it by its owner's frame, then either runs it until
 * closed or, when one is set, passes it to the program-wide observer.
 */
#include "window/WarningDialog.h"

#include "form/FormDescription.h"
#include "window/WindowLook.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "form/FormPicture.h"
#include "window/ReaderAccess.h"

namespace WarningDialog {

namespace {

Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

}  // namespace

// An empty function turns observing off again.
void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

void Show(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, WindowLook::FromUtf8(form::WarningCaption), text, QMessageBox::NoButton, owner);
    ReaderAccess::Adopt(&box);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // With Qt's default, AutoText, a text that looks like markup would be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Sized before it is shown, because the placing below needs its width and height.
    box.adjustSize();

    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QRect frame = owner != nullptr ? owner->frameGeometry() : area;
    const form::Point at = form::WarningTopLeft({frame.x(), frame.y(), frame.width(), frame.height()},
                                                {area.x(), area.y(), area.width(), area.height()}, box.width(),
                                                box.height());
    box.move(at.x, at.y);

    // The box is local to this call, so an observer must not keep the reference after returning.
    if (CurrentObserver()) {
        CurrentObserver()(box);
        return;
    }
    box.exec();
}

}  // namespace WarningDialog
