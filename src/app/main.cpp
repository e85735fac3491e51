#include <QApplication>
#include <cstring>
#include <iostream>

#include "Version.h"

#include "window/TForm1.h"
#include "window/WindowLook.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "ippatsumaru " << IPPATSUMARU_VERSION << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("サービスコード一発丸"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ippatsumaru"));
    WindowLook::InstallFontSubstitutions();
    WindowLook::InstallTranslations();

    TForm1 form;
    form.show();
    return app.exec();
}
