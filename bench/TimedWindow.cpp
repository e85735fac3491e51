// The window, started as the program starts it, timed to its first paint.
#include "FirstPaint.h"
#include "window/TForm1.h"
#include "window/WindowLook.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("サービスコード一発丸"));
    WindowLook::InstallFontSubstitutions();
    WindowLook::InstallTranslations();
    TForm1 form;
    FirstPaint probe;
    form.installEventFilter(&probe);
    form.show();
    return app.exec();
}
