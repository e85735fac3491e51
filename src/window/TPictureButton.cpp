/*
 * Draws a push button whose face is a picture. DrawPicture paints the picture once, with edge,
 * band and centred caption, and paintEvent lays it over the style's own bevel. The mask lets the
 * bevel show through where the picture has the band's colour.
 */
#include "window/TPictureButton.h"

#include <QBitmap>
#include <QPainter>
#include <QStyleOptionButton>

#include "window/WindowLook.h"

namespace {

constexpr int PictureWidth = form::ButtonPicture.width;
constexpr int PictureHeight = form::ButtonPicture.height;
constexpr int BandWidth = form::ButtonPicture.bandWidth;

}  // namespace

TPictureButton::TPictureButton(const QPixmap& picture, QWidget* parent)
    : QAbstractButton(parent)
    , picture_(picture)
{
    // A click leaves the focus where it was, and TForm1 saves this policy as the button's own.
    setFocusPolicy(Qt::NoFocus);
}

QPixmap TPictureButton::DrawPicture(const QString& text, QRgb face)
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(face);
    QPainter painter(&image);
    painter.setPen(QColor(WindowLook::Rgb(form::ButtonPicture.edge)));
    painter.drawLine(0, 0, PictureWidth - 1, 0);
    painter.drawLine(0, 0, 0, PictureHeight - 1);
    const QColor band(WindowLook::Rgb(form::ButtonPicture.band));
    // Painted after the edge lines, so that the bottom-left pixel has the band's colour and not
    // the edge's.
    painter.fillRect(0, PictureHeight - BandWidth, PictureWidth, BandWidth, band);
    painter.fillRect(PictureWidth - BandWidth, 0, BandWidth, PictureHeight, band);

    QFont font = WindowLook::Font(form::ButtonPicture.textFont);
    font.setPixelSize(form::ButtonPicture.textPixelHeight);
    painter.setFont(font);
    painter.setPen(QColor(WindowLook::Rgb(form::ButtonPicture.text)));
    painter.drawText(QRect(1, 1, PictureWidth - 1 - BandWidth, PictureHeight - 1 - BandWidth), Qt::AlignCenter, text);
    painter.end();

    // The bottom-left pixel's colour is drawn transparent, as the band is.
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor transparent = image.pixelColor(0, PictureHeight - 1);
    // The mask goes by colour, not by place: a face or caption in exactly the band's colour would
    // vanish too.
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

void TPictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // Centred; pressed, it moves one pixel down and right.
    const int shift = isDown() ? 1 : 0;
    // A picture larger than the button gives a negative offset and is cut on both sides.
    const int x = (width() - picture_.width()) / 2 + shift;
    const int y = (height() - picture_.height()) / 2 + shift;
    painter.drawPixmap(x, y, picture_);
}
