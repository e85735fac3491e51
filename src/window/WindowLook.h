#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// Every colour, font and fixed size of the main window, in one place.
namespace WindowLook {

// The window's Height is its outer height at 96 dpi; the client area is this
// much smaller (a nominal title bar of 25 and a frame of 3 above and below),
// whatever frame the window system draws.
inline constexpr int TitleBarHeight = 25;
inline constexpr int FrameWidth = 3;
inline constexpr int FrameAllowance = TitleBarHeight + 2 * FrameWidth;
inline constexpr int ClientWidth = 417;

inline constexpr QRgb WindowBackground = qRgb(0xFF, 0xFD, 0xAA);
inline constexpr QRgb StripFrame = qRgb(0xAE, 0xAE, 0x00);
inline constexpr QRgb Teal = qRgb(0x00, 0x80, 0x80);
inline constexpr QRgb ResultField = qRgb(0xD0, 0xC9, 0x9D);
inline constexpr QRgb ListBackground = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb ResultText = qRgb(0x00, 0x00, 0x00);
inline constexpr QRgb White = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb SearchButtonFace = Teal;
inline constexpr QRgb CloseButtonFace = qRgb(0xE1, 0x71, 0x00);

// The window's fonts by number; the faces are named as on the user's system.
enum class FontId {
    Window = 1,       // "ＭＳ Ｐゴシック" 12, regular, plain text
    Caption = 2,      // "VL ゴシック" 16, bold, teal
    SmallCaption = 3, // "VL ゴシック" 13, bold, teal
    List = 4,         // "VL ゴシック" 16, bold, fixed pitch, plain text
    Unit = 5,         // "HGPｺﾞｼｯｸE" 16, regular, teal
    StripCaption = 6, // "ＭＳ Ｐゴシック" 13, bold, white
    Result = 7,       // "ＭＳ Ｐゴシック" 16, bold, black
    Minutes = 8,      // "VL Pゴシック" 16, bold, black
};

QFont Font(FontId id);

// Applies font `id` with its colour to `widget` (text colour untouched for
// the fonts drawn in the plain system text colour).
void ApplyFont(QWidget* widget, FontId id);

// Faces the window names that Debian does not ship are drawn with IPA P
// Gothic; "VL ゴシック" and "VL Pゴシック" come from fonts-vlgothic under
// those names. Call once after the application object exists.
void InstallFontSubstitutions();

// Window texts keep Windows line breaks; Qt breaks lines at "\n" alone.
QString DisplayText(const char* text);

}  // namespace WindowLook
