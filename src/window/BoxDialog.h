#pragma once

// Any of the window's small boxes on Qt, made from its description and
// drawn from its model's state: each part a widget of its kind at its
// place, a caption the buddy and the reader's name of the part it names,
// the parts that take the focus in their order, and the model asked at
// each key, pick and press. What the box says to a reader goes through its
// notice. It decides nothing of its own.

#include <QDialog>
#include <QTimer>
#include <vector>

#include "form/BoxDescription.h"

class BoxDialog : public QDialog {
public:
    BoxDialog(QWidget* owner, form::BoxModel& model);

    // Modal, centred over its owner: what exec gives.
    static int Run(QWidget* owner, form::BoxModel& model);

    // Escape: the box's reject button, as if pressed.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void Draw(bool speak);
    void Answer(form::BoxAnswer answer);
    // After the model is asked: drawn again, and polled while it runs.
    void Asked();

    form::BoxModel& model_;
    const form::BoxDescription& box_;
    std::vector<QWidget*> parts_;
    QWidget* notice_ = nullptr;
    QTimer timer_;
    form::BoxState shown_;
    bool drawing_ = false;
};
