#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A raised button that shows a picture instead of a caption and is worked
// with the mouse only: it never takes the keyboard focus.
class TPictureButton : public QAbstractButton {
    Q_OBJECT

public:
    TPictureButton(const QPixmap& picture, QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }

    // The 125 x 25 picture: `face` colour, white bold text centred, a white
    // line along the top and left, a 2-pixel band along the bottom and
    // right in the colour the button shows as transparent.
    static QPixmap DrawPicture(const QString& text, QRgb face);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
