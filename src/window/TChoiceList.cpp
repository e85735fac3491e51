#include "window/TChoiceList.h"

#include <QAbstractItemView>
#include <QPen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

#include "window/ReaderAccess.h"

#include "window/WindowLook.h"

TChoiceList::TChoiceList(QWidget* parent)
    : QComboBox(parent)
{
    // A closed list's choice changed by the keys is the one news a reader
    // needs; Qt tells it only as the list's selection, which readers
    // cannot follow on this Qt.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (hasFocus() && !view()->isVisible() && !closing_) ReaderAccess::ItemChosen(this);
    });
}

void TChoiceList::hidePopup()
{
    // A pick in the opened list, heard there already, sets the choice as
    // the list closes.
    closing_ = true;
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { closing_ = false; });
}

void TChoiceList::showPopup()
{
    QComboBox::showPopup();
    // Qt gives the reader's focus to the opened list itself, after its
    // chosen item: the item gets it back once the list has settled.
    QTimer::singleShot(0, this, [this] {
        if (view()->isVisible()) ReaderAccess::ItemChosen(this);
    });
}

void TChoiceList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (hasFocus()) {
        // The item's area inside the frame, left of the drop button.
        const QRect field = style()
                                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
                                .adjusted(0, 1, 0, -1);
        if (currentIndex() >= 0) {
            painter.fillRect(field, QColor(WindowLook::Rgb(form::FocusedList.background)));
            const QColor text(WindowLook::Rgb(form::FocusedList.text));
            for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
                option.palette.setColor(role, text);
        } else {
            // Nothing chosen: a dotted frame, one pixel on, one off (the
            // style's own focus frame shows only after a key and tints).
            QPen dots(option.palette.color(QPalette::Text));
            dots.setCosmetic(true);
            dots.setDashPattern({1, 1});
            painter.setPen(dots);
            painter.drawRect(field.adjusted(0, 0, -1, -1));
        }
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
