#pragma once

#include <QAccessible>
#include <QString>

#include "form/FormPicture.h"

class QComboBox;
class QLabel;
class QWidget;

// What a screen reader is told about the window over the system's
// accessibility bus. Each control's name, value, label and whether it
// shows come from its picture; Qt's own interfaces would name a list after
// its chosen item, read a field's text short and hang on some text queries.
namespace ReaderAccess {

// The window the controls belong to: the picture each one draws now.
class Source {
public:
    // A control's picture; a labelled box's own caption gets its box's.
    // None for a widget that is not one of the form's.
    virtual const form::ControlPicture* ReaderPictureOf(const QWidget* widget) const = 0;
    virtual QWidget* ReaderWidget(form::ControlId id) const = 0;

protected:
    ~Source() = default;
};

// Puts the window's interfaces in place of Qt's. Once, after the
// application object exists; calling it again does nothing.
void Install();

// A dialog of the window's own (the warning): what it tells a reader is
// mended where Qt's is wrong. Before its controls are built or shown.
void Adopt(QWidget* dialog);

// The widget a window says things through to a reader: it shows nothing
// on screen.
QWidget* CreateNotice(QWidget* window);
// Says `text` to a reader now, through the window's notice.
void Announce(QWidget* notice, const QString& text);
// A label of a box that changes as the user types, whose changes the box's
// notice tells of once each: read as it shows, never told of at each change.
void Quiet(QLabel* label);
// Takes the last announcement back (the state it told of has changed).
void Withdraw(QWidget* notice);

// A control's picture has come into view or left it without the widget
// itself being shown or hidden (covered, uncovered, moved past an edge).
void SeenChanged(QWidget* widget, bool seen);

// The item a list has chosen, given the reader's focus: a closed list's
// choice changed by the arrow keys, an opened list's first item.
void ItemChosen(QComboBox* list);

// Where the text a reader asks for lies in one line of `text`: the piece
// at, before or after `offset` by `boundary`. {-1, -1} when there is none.
struct Span {
    int start;
    int end;
    bool operator==(const Span&) const = default;
};
enum class Around { Before, At, After };
Span TextSpan(const QString& text, int offset, QAccessible::TextBoundaryType boundary, Around where);

}  // namespace ReaderAccess
