#include "window/WindowLook.h"

#include <QPalette>
#include <QWidget>

namespace WindowLook {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRgb Rgb(form::ColourId id)
{
    const form::Colour& c = form::ColourOf(id);
    return qRgb(c.red, c.green, c.blue);
}

QFont Font(FontId id)
{
    const form::FontSpec& spec = form::Font(static_cast<form::FontId>(id));
    QFont font(FromUtf8(spec.face));
    font.setPixelSize(spec.pixelHeight);
    font.setBold(spec.bold);
    font.setFixedPitch(spec.fixedPitch);
    return font;
}

void ApplyFont(QWidget* widget, FontId id)
{
    widget->setFont(WindowLook::Font(id));
    const form::ColourId colour = form::Font(static_cast<form::FontId>(id)).colour;
    if (!form::ColourOf(colour).system) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, QColor(Rgb(colour)));
        palette.setColor(QPalette::Text, QColor(Rgb(colour)));
        widget->setPalette(palette);
    }
}

void Paint(QWidget* widget, int role, form::ColourId id)
{
    QPalette palette = widget->palette();
    palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(Rgb(id)));
    widget->setPalette(palette);
}

void InstallFontSubstitutions()
{
    for (const form::FontSpec& spec : form::Fonts()) {
        QStringList fallbacks;
        for (const std::string_view face : spec.fallbacks) fallbacks << FromUtf8(face);
        QFont::insertSubstitutions(FromUtf8(spec.face), fallbacks);
    }
}

QString DisplayText(std::string_view text)
{
    return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace WindowLook
