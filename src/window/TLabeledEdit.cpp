#include "window/TLabeledEdit.h"

namespace {
constexpr int LabelSpacing = 3;
}

TLabeledEdit::TLabeledEdit(const QString& caption, QSize captionSize, QWidget* parent)
    : QLineEdit(parent)
    , label_(new QLabel(caption, parent))
    , captionSize_(captionSize)
{
    label_->setBuddy(this);
}

void TLabeledEdit::Place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    label_->setGeometry(left, top - LabelSpacing - captionSize_.height(), captionSize_.width(), captionSize_.height());
}
