// A bare Qt window with one Japanese label, the same fonts (each drawn once,
// so their files load), style and translations as the real one: the floor
// for the start-up benchmark.
#include <QLabel>
#include <memory>
#include <vector>

#include "FirstPaint.h"
#include "window/WindowLook.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WindowLook::InstallFontSubstitutions();
    WindowLook::InstallTranslations();
    QWidget window;
    window.setFixedSize(417, 209);
    QLabel label(QStringLiteral("サービス内容を選択："), &window);
    label.setFont(WindowLook::Font(form::FontId::Caption));
    label.move(16, 96);
    std::vector<std::unique_ptr<QLabel>> faces;
    for (const form::FontStyle& font : form::Fonts()) {
        faces.push_back(std::make_unique<QLabel>(QStringLiteral("字"), &window));
        faces.back()->setFont(WindowLook::Font(font.id));
        faces.back()->move(16 + 20 * static_cast<int>(faces.size()), 4);
    }
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}
