#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "form/FormDescription.h"

class QComboBox;
class QLineEdit;
class QWidget;

// The form description's colours, fonts and frame in Qt's terms.
namespace WindowLook {

inline constexpr int FrameWidth = form::Window.frameWidth;
inline constexpr int FrameAllowance = form::Window.FrameAllowance();
inline constexpr int ClientWidth = form::Window.clientWidth;

using form::FontId;

QRgb Rgb(form::ColourId id);
QFont Font(FontId id);

// Applies font `id` with its colour to `widget` (text colour untouched for
// the fonts drawn in the plain system text colour).
void ApplyFont(QWidget* widget, FontId id);

// A tick box's or caption's font: the colour goes to the caption only, the
// tick mark keeps the system's colour.
void ApplyCaptionFont(QWidget* widget, FontId id);

// A choice list: white when closed and open, its items 18 pixels high.
inline constexpr int ListItemHeight = form::ListItemHeight;
void StyleList(QComboBox* list, form::ColourId background);

// An edit box's border and background as described, with a focus frame
// that shows on the read-only boxes too.
void StyleEdit(QLineEdit* edit, form::Border border, form::ColourId background, FontId font);

// Qt's own texts (the edit boxes' menus ...) in Japanese whatever the
// system's language. Call once after the application object exists.
void InstallTranslations();

// Fills the widget's `role` with a colour of the description.
void Paint(QWidget* widget, int role, form::ColourId id);

// Each face the window names is drawn with its fallbacks, in order, when
// the system lacks it. Call once after the application object exists.
void InstallFontSubstitutions();

// The width an edit box draws its text in: inside its frame, its margins
// and the line edit's own 2 pixels on each side.
int TextRoom(const QLineEdit* edit);

// Window texts keep Windows line breaks; Qt breaks lines at "\n" alone.
QString DisplayText(std::string_view text);

QString FromUtf8(std::string_view text);

// A place in the description as Qt takes it.
inline QRect ToQt(const form::Rect& r) { return {r.left, r.top, r.width, r.height}; }

}  // namespace WindowLook
