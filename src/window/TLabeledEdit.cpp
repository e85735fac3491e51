/*
 * Pairs an edit box with a caption label on the same parent, and moves both in one call.
 */
#include "window/TLabeledEdit.h"

TLabeledEdit::TLabeledEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent)
    , label_(new QLabel(caption, parent))
{
    label_->setBuddy(this);
}

void TLabeledEdit::Place(const QRect& box, const QRect& caption)
{
    if (geometry() != box) setGeometry(box);
    if (label_->geometry() != caption) label_->setGeometry(caption);
}
