#include <QApplication>

#include "window/TForm1.h"
#include "window/WindowLook.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("サービスコード一発丸"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ippatsumaru"));
    WindowLook::InstallFontSubstitutions();
    WindowLook::InstallTranslations();

    TForm1 form;
    form.show();
    return app.exec();
}
