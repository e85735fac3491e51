#include "window/WindowLook.h"

#include <QPalette>
#include <QWidget>
#include <optional>

namespace WindowLook {

namespace {

const char* const MsPGothic = "ＭＳ Ｐゴシック";
const char* const HgpGothicE = "HGPｺﾞｼｯｸE";
const char* const VlGothic = "VL ゴシック";
const char* const VlPGothic = "VL Pゴシック";

struct FontSpec {
    const char* face;
    int pixels;
    bool bold;
    bool fixedPitch;
    std::optional<QRgb> colour;  // none: the system's text colour
};

FontSpec Spec(FontId id)
{
    switch (id) {
    case FontId::Window: return {MsPGothic, 12, false, false, std::nullopt};
    case FontId::Caption: return {VlGothic, 16, true, false, Teal};
    case FontId::SmallCaption: return {VlGothic, 13, true, false, Teal};
    case FontId::List: return {VlGothic, 16, true, true, std::nullopt};
    case FontId::Unit: return {HgpGothicE, 16, false, false, Teal};
    case FontId::StripCaption: return {MsPGothic, 13, true, false, White};
    case FontId::Result: return {MsPGothic, 16, true, false, ResultText};
    case FontId::Minutes: return {VlPGothic, 16, true, false, ResultText};
    }
    return {MsPGothic, 12, false, false, std::nullopt};
}

}  // namespace

QFont Font(FontId id)
{
    const FontSpec spec = Spec(id);
    QFont font(QString::fromUtf8(spec.face));
    font.setPixelSize(spec.pixels);
    font.setBold(spec.bold);
    font.setFixedPitch(spec.fixedPitch);
    return font;
}

void ApplyFont(QWidget* widget, FontId id)
{
    widget->setFont(Font(id));
    if (const auto colour = Spec(id).colour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, QColor(*colour));
        palette.setColor(QPalette::Text, QColor(*colour));
        widget->setPalette(palette);
    }
}

void InstallFontSubstitutions()
{
    const QStringList ipaPGothic = {QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic")};
    QFont::insertSubstitutions(QString::fromUtf8(MsPGothic), ipaPGothic);
    QFont::insertSubstitutions(QString::fromUtf8(HgpGothicE), ipaPGothic);
}

QString DisplayText(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace WindowLook
