#include "window/WarningDialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <utility>

namespace WarningDialog {

namespace {

Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

}  // namespace

void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

void Show(QWidget* owner, const QString& text, QPoint topLeft)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::NoButton, owner);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.adjustSize();

    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QPoint centred = area.center() - QPoint(box.width() / 2, box.height() / 2);
    box.move(topLeft.x() < 0 ? centred.x() : topLeft.x(), topLeft.y() < 0 ? centred.y() : topLeft.y());

    if (CurrentObserver()) {
        CurrentObserver()(box);
        return;
    }
    box.exec();
}

}  // namespace WarningDialog
