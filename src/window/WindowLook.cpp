/*
 * Turns the form description's colours, fonts, borders and texts into Qt palettes, style sheets,
 * fonts and strings. Rgb and FromUtf8 do the basic conversions, the font and styling functions
 * build on them, and a caller applies the result to one widget at a time. Nothing is stored here:
 * the translator and the font substitutions are handed to Qt and hold for the whole application.
 */
#include "window/WindowLook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTranslator>
#include <QWidget>

namespace WindowLook {

// The length is passed along because a string_view need not end in a null byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRgb Rgb(form::ColourId id)
{
    const form::Colour& c = form::ColourOf(id);
    return qRgb(c.red, c.green, c.blue);
}

QFont Font(FontId id)
{
    const form::FontStyle& spec = form::Font(static_cast<form::FontId>(id));
    QFont font(FromUtf8(spec.face));
    // A size in pixels, not points, keeps the text from growing with the screen's DPI setting.
    font.setPixelSize(spec.pixelHeight);
    font.setBold(spec.bold);
    font.setFixedPitch(spec.fixedPitch);
    return font;
}

void ApplyFont(QWidget* widget, FontId id)
{
    widget->setFont(WindowLook::Font(id));
    const form::ColourId colour = form::Font(static_cast<form::FontId>(id)).colour;
    // A system colour is left to the widget's own palette, so it follows the desktop's theme.
    if (!form::ColourOf(colour).system) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, QColor(Rgb(colour)));
        palette.setColor(QPalette::Text, QColor(Rgb(colour)));
        widget->setPalette(palette);
    }
}

void ApplyCaptionFont(QWidget* widget, FontId id)
{
    widget->setFont(WindowLook::Font(id));
    const form::ColourId colour = form::Font(static_cast<form::FontId>(id)).colour;
    if (!form::ColourOf(colour).system) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, QColor(Rgb(colour)));
        widget->setPalette(palette);
    }
}

namespace {

// List rows of a fixed height, as the window's lists draw them.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width still comes from the item's text; only the height is fixed.
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListItemHeight};
    }
};

QString Css(form::ColourId id) { return QColor(Rgb(id)).name(); }

}  // namespace

void StyleList(QComboBox* list, form::ColourId background)
{
    QPalette palette = list->palette();
    // The closed box and the opened list fill themselves from different roles, so the background
    // goes into all three.
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, QColor(Rgb(background)));
    list->setPalette(palette);
    // The style's gradient would tint the closed list; the window's lists
    // are flat white. A drop-down list opens below its box (Fusion's own
    // popup opens over it and can cover the rows above).
    list->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; border: 1px solid #a0a0a0; padding-left: 2px;"
                                       " combobox-popup: 0; }")
                            .arg(Css(background)));
    list->view()->setPalette(palette);
    // A view does not take ownership of its delegate; making the view its parent frees it along
    // with the view.
    list->view()->setItemDelegate(new FixedRowDelegate(list->view()));
}

void StyleEdit(QLineEdit* edit, form::Border border, form::ColourId background, FontId font)
{
    const QString base = Css(background);
    const form::ColourId text = form::Font(static_cast<form::FontId>(font)).colour;
    const QString colour = form::ColourOf(text).system ? QString() : QStringLiteral("color: %1;").arg(Css(text));
    QString frame;
    switch (border) {
    case form::Border::Flat:
        frame = QStringLiteral("border: 1px solid #808080;");
        break;
    case form::Border::Sunken:
        frame =
            QStringLiteral("border-width: 2px; border-style: inset; border-color: #808080 #ffffff #ffffff #808080;");
        break;
    case form::Border::None:
        // A border in the background's own colour is invisible but keeps the pixel that the dotted
        // focus frame takes, so the text does not shift when the focus arrives.
        frame = QStringLiteral("border: 1px solid %1;").arg(base);
        break;
    }
    // The read-only fields show the focus as a dotted frame; an edit box
    // the user types into keeps its sunken frame and shows its caret.
    const QString focus =
        border == form::Border::Sunken ? QString() : QStringLiteral("QLineEdit:focus { border: 1px dotted #000000; }");
    // The four values go in with one arg call, which fills the markers in a single pass. An empty
    // colour or focus part simply leaves its place blank.
    edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; %2 %3 padding: 0px; }%4").arg(base, frame, colour, focus));
}

void InstallTranslations()
{
    // The application object owns the translator, which must outlive its use; this is why it has
    // to exist before the call.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void Paint(QWidget* widget, int role, form::ColourId id)
{
    QPalette palette = widget->palette();
    palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(Rgb(id)));
    widget->setPalette(palette);
}

void InstallFontSubstitutions()
{
    for (const form::FontStyle& spec : form::Fonts()) {
        QStringList fallbacks;
        // The order is kept, since Qt tries substitutes from first to last.
        for (const std::string_view face : spec.fallbacks) fallbacks << FromUtf8(face);
        QFont::insertSubstitutions(FromUtf8(spec.face), fallbacks);
    }
}

int TextRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // initFrom does not fill in the frame width, and the style needs it to work out the contents
    // rectangle.
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // The 4 is 2 pixels on each side: contents 100 wide with no text margins leave room for 96.
    return contents.width() - margins.left() - margins.right() - 4;
}

QString DisplayText(std::string_view text)
{
    // Only the pair is replaced: "a\r\nb" becomes "a\nb", while a lone "\r" stays.
    return FromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace WindowLook
