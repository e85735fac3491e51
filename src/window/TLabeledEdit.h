#pragma once

#include <QLabel>
#include <QLineEdit>

// An edit box with its own caption, kept 3 pixels above it, left edges aligned.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT

public:
    TLabeledEdit(const QString& caption, QSize captionSize, QWidget* parent);

    QLabel* EditLabel() const { return label_; }

    // Places the box and its caption together.
    void Place(int left, int top, int width, int height);

private:
    QLabel* label_;
    QSize captionSize_;
};
