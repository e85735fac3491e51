#pragma once

#include <QLabel>
#include <QLineEdit>

// An edit box with its own caption, on the same parent.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT

public:
    TLabeledEdit(const QString& caption, QWidget* parent);

    QLabel* EditLabel() const { return label_; }

    // Places the box and its caption together, each where it is given.
    void Place(const QRect& box, const QRect& caption);

private:
    QLabel* label_;
};
