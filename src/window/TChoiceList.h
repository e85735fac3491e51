#pragma once

#include <QComboBox>

// A drop-down list the user picks from and cannot type into, as the
// Windows list the window follows: with the keyboard focus its chosen item
// shows in the selection colours (a dotted frame when nothing is chosen),
// and it opens below the box, above it only when there is no room below.
class TChoiceList : public QComboBox {
    Q_OBJECT

public:
    explicit TChoiceList(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool closing_ = false;
};
