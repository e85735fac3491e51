#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "Version.h"

#include "app/StartupEnvironment.h"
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
    StartupEnvironment::UseUtf8Characters();
    StartupEnvironment::NameARuntimeFolder();
    QApplication app(argc, argv);
    // The program's name in ASCII (X's class hint is Latin-1); the
    // application title names its button on the task bar, as the window's
    // icon text (a display name would be added to the window's caption).
    QApplication::setApplicationName(QStringLiteral("ippatsumaru"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ippatsumaru"));
    WindowLook::InstallFontSubstitutions();
    WindowLook::InstallTranslations();

    TForm1 window;
    window.setWindowIconText(WindowLook::FromUtf8(form::Window.applicationTitle));
    window.show();
    // A file given on the command line (one dropped on the program in a
    // file manager) is run once the window is shown.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 2 && !arguments[1].startsWith(u'-')) {
        const QString path = arguments[1];
        QTimer::singleShot(0, &window, [&window, path] { window.OpenMonthFile(path); });
    }
    return app.exec();
}
