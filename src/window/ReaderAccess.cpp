#include "window/ReaderAccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <vector>

#include "window/WindowLook.h"

namespace ReaderAccess {

namespace {

const char* const NoticeProperty = "ippatsumaruReaderNotice";
const char* const QuietProperty = "ippatsumaruReaderQuiet";
const char* const AdoptedProperty = "ippatsumaruReaderAdopted";

// The window a widget belongs to, while it is whole (a window being torn
// down is none any more).
const Source* SourceOf(const QWidget* widget)
{
    return widget != nullptr ? dynamic_cast<const Source*>(widget->window()) : nullptr;
}

bool Adopted(const QWidget* widget) { return widget->window()->property(AdoptedProperty).toBool(); }

// One line of text cut where a reader's boundary falls. A field holds one
// value on one line: a line, sentence or paragraph is the whole of it.
std::vector<Span> Pieces(const QString& text, QAccessible::TextBoundaryType boundary)
{
    const int length = static_cast<int>(text.size());
    if (length == 0) return {};
    QTextBoundaryFinder::BoundaryType cut = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
    case QAccessible::CharBoundary: cut = QTextBoundaryFinder::Grapheme; break;
    case QAccessible::WordBoundary: cut = QTextBoundaryFinder::Word; break;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary: return {{0, length}};
    }
    std::vector<Span> pieces;
    QTextBoundaryFinder finder(cut, text);
    int from = 0;
    // Each step moves forward or the walk ends: it cannot run on.
    for (qsizetype at = finder.toNextBoundary(); at > from && from < length; at = finder.toNextBoundary()) {
        pieces.push_back({from, static_cast<int>(at)});
        from = static_cast<int>(at);
    }
    if (from < length) pieces.push_back({from, length});
    return pieces;
}

QString Cut(const QString& text, Span span, int* start, int* end)
{
    *start = span.start;
    *end = span.end;
    return span.start < 0 ? QString() : text.mid(span.start, span.end - span.start);
}

// The text queries of a one-line control, answered from its whole text.
class OneLineText : public QAccessibleTextInterface {
public:
    virtual QString Whole() const = 0;

    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = Whole();
        const int length = static_cast<int>(whole.size());
        if (endOffset < 0 || endOffset > length) endOffset = length;
        startOffset = std::clamp(startOffset, 0, endOffset);
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Whole().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        const QString whole = Whole();
        return Cut(whole, TextSpan(whole, offset, boundary, Around::At), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        const QString whole = Whole();
        return Cut(whole, TextSpan(whole, offset, boundary, Around::Before), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override
    {
        const QString whole = Whole();
        return Cut(whole, TextSpan(whole, offset, boundary, Around::After), start, end);
    }
    // One run of the same look over the whole text: a reader reading by
    // runs reads it to its end.
    QString attributes(int offset, int* start, int* end) const override
    {
        const int length = characterCount();
        if (offset < 0 || offset > length) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = length;
        return {};
    }
    void scrollToSubstring(int, int) override {}

    // A control with no caret or selection of its own (a list).
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
};

// Every control of the form: name, value, label and whether it shows from
// its picture; what Qt knows of widgets (place, focus, children) as Qt has it.
class Control : public QAccessibleWidget {
public:
    Control(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    const form::ControlPicture* Picture() const
    {
        const Source* source = SourceOf(widget());
        return source != nullptr ? source->ReaderPictureOf(widget()) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        const form::ControlPicture* picture = Picture();
        if (picture == nullptr) return QAccessibleWidget::text(t);
        if (t == QAccessible::Name) return WindowLook::FromUtf8(picture->readerName);
        if (t == QAccessible::Value) return WindowLook::FromUtf8(picture->readerValue);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const form::ControlPicture* picture = Picture(); picture != nullptr && !picture->seen) {
            state.offscreen = true;
            if (!picture->shown) state.invisible = true;
        }
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        const Source* source = SourceOf(widget());
        const form::ControlPicture* picture = Picture();
        if (source == nullptr || picture == nullptr) return found;
        if ((match & QAccessible::Label) && picture->labelledBy) {
            if (auto* label = QAccessible::queryAccessibleInterface(source->ReaderWidget(*picture->labelledBy)))
                found.append({label, QAccessible::Label});
        }
        return found;
    }
};

class Label : public Control {
public:
    explicit Label(QWidget* widget)
        : Control(widget, QAccessible::StaticText)
    {
    }

    // Its own text, what it shows (a labelled box's caption too).
    QString text(QAccessible::Text t) const override
    {
        // A caption broken over two lines ("サービス提供\n全体時間：") is one
        // name to a reader.
        if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text().remove(u'\n').remove(u'\r');
        if (t == QAccessible::Value) return {};
        return Control::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = Control::relations(match);
        if (!(match & QAccessible::Labelled)) return found;
        const auto* label = static_cast<const QLabel*>(widget());
        if (label->buddy() != nullptr) {
            if (auto* box = QAccessible::queryAccessibleInterface(label->buddy())) found.append({box, QAccessible::Labelled});
        }
        const Source* source = SourceOf(widget());
        const form::ControlPicture* own = Picture();
        if (source == nullptr || own == nullptr || label->buddy() != nullptr) return found;
        for (const form::ControlDescription& spec : form::Controls()) {
            QWidget* other = source->ReaderWidget(spec.id);
            const form::ControlPicture* picture = source->ReaderPictureOf(other);
            if (picture == nullptr || picture->labelledBy != own->id) continue;
            if (auto* named = QAccessible::queryAccessibleInterface(other)) found.append({named, QAccessible::Labelled});
        }
        return found;
    }
};

class Panel : public Control {
public:
    explicit Panel(QWidget* widget)
        : Control(widget, QAccessible::Client)
    {
    }

    // A named panel groups what it holds (検索結果, 加算); the rest are
    // only where controls sit.
    QAccessible::Role role() const override
    {
        const form::ControlPicture* picture = Picture();
        return picture != nullptr && !picture->readerName.empty() ? QAccessible::Grouping : QAccessible::Client;
    }
};

class Button : public Control {
public:
    explicit Button(QWidget* widget)
        : Control(widget, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) static_cast<QAbstractButton*>(widget())->click();
    }
};

class Tick : public Control {
public:
    explicit Tick(QWidget* widget)
        : Control(widget, QAccessible::CheckBox)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = Control::state();
        state.checkable = true;
        const form::ControlPicture* picture = Picture();
        state.checked = picture != nullptr ? picture->ticked : static_cast<const QCheckBox*>(widget())->isChecked();
        return state;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override
    {
        if (action == toggleAction()) static_cast<QCheckBox*>(widget())->click();
    }
};

// A list: its caption as its name, its chosen item as its value and its
// text, the opened list as its one child.
class List : public Control, public OneLineText {
public:
    explicit List(QWidget* widget)
        : Control(widget, QAccessible::ComboBox)
    {
    }

    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
    QString Whole() const override
    {
        // The empty item (no addition) is heard by the words it is given.
        const QString shown = Box()->currentText();
        if (!shown.isEmpty() || Box()->currentIndex() < 0) return shown;
        return Box()->itemData(Box()->currentIndex(), Qt::AccessibleTextRole).toString();
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return Control::interface_cast(t);
    }

    // A list a rule hides has no items to find: Qt would report them showing.
    int childCount() const override { return Box()->isVisible() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && Box()->isVisible() ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == Box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = Control::state();
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) Box()->showPopup();
    }

    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
};

// An edit box: its caption as its name, its whole text as its value, every
// text query answered at once.
class Field : public Control, public OneLineText {
public:
    explicit Field(QWidget* widget)
        : Control(widget, QAccessible::EditableText)
    {
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QString Whole() const override { return Edit()->text(); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return Control::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = Control::state();
        state.selectableText = true;
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
        return state;
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = static_cast<int>(Edit()->selectionStart());
        *end = static_cast<int>(Edit()->selectionEnd());
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0) Edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        const int length = characterCount();
        if (index != 0 || start < 0 || end > length || start > end) return;
        Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    // Where a character is drawn, for a magnifier or a pointer that reads
    // under itself: from the font's advances and the box's alignment (a
    // text wider than the box is drawn from its end, which stays in view).
    QRect characterRect(int offset) const override
    {
        const QString whole = Whole();
        if (offset < 0 || offset > whole.size()) return {};
        const QLineEdit* edit = Edit();
        const QFontMetrics metrics(edit->font());
        const int room = WindowLook::TextRoom(edit);
        const int width = metrics.horizontalAdvance(whole);
        int left = (edit->width() - room) / 2;
        if (width > room || (edit->alignment() & Qt::AlignRight)) {
            left += room - width;
        } else if (edit->alignment() & Qt::AlignHCenter) {
            left += (room - width) / 2;
        }
        const int x = left + metrics.horizontalAdvance(whole.left(offset));
        const int advance = offset < whole.size() ? metrics.horizontalAdvance(whole.mid(offset, 1)) : 1;
        const QPoint at = edit->mapToGlobal(QPoint(x, (edit->height() - metrics.height()) / 2));
        return {at, QSize(advance, metrics.height())};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const int length = characterCount();
        for (int offset = 0; offset < length; ++offset) {
            if (characterRect(offset).contains(point)) return offset;
        }
        return -1;
    }
};

class Window : public QAccessibleWidget {
public:
    explicit Window(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Window)
    {
    }
};

// The notice a reader hears when it shows: a notification, named by what
// it says.
class Notice : public QAccessibleWidget {
public:
    explicit Notice(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Description) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

// A label whose changes a notice tells of: read as it shows, but named by
// a text of its own so that Qt tells no reader of each change.
class QuietLabel : public QAccessibleWidget {
public:
    explicit QuietLabel(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
        if (t == QAccessible::Description) return {};
        return QAccessibleWidget::text(t);
    }
};

// A widget that hands its focus on to another (a dialog's row of buttons):
// the one that has the focus is the one focused, not both.
class FocusHandedOn : public QAccessibleWidget {
public:
    explicit FocusHandedOn(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Grouping)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = QApplication::focusWidget() == widget();
        return state;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->property(NoticeProperty).toBool()) return new Notice(widget);
    if (widget->property(QuietProperty).toBool() && qobject_cast<QLabel*>(widget) != nullptr) return new QuietLabel(widget);
    if (widget->focusProxy() != nullptr && Adopted(widget))
        return new FocusHandedOn(widget);
    // A box of the window's own: its edit fields answer text queries as the
    // window's do (Qt's would hang on some); the rest is Qt's.
    if (Adopted(widget) && qobject_cast<QLineEdit*>(widget) != nullptr) return new Field(widget);
    if (SourceOf(widget) == nullptr) return nullptr;
    if (widget->isWindow()) return new Window(widget);
    if (qobject_cast<QLabel*>(widget) != nullptr) return new Label(widget);
    if (qobject_cast<QComboBox*>(widget) != nullptr) return new List(widget);
    if (qobject_cast<QCheckBox*>(widget) != nullptr) return new Tick(widget);
    if (qobject_cast<QAbstractButton*>(widget) != nullptr) return new Button(widget);
    if (qobject_cast<QLineEdit*>(widget) != nullptr) return new Field(widget);
    if (widget->metaObject() == &QWidget::staticMetaObject) return new Panel(widget);
    return nullptr;
}

// A field coming into focus moves its caret and selects its text before
// Qt tells of the focus: a reader hearing the caret first takes the field
// as already read and says nothing. Those events are dropped until the
// focus has been told; what the field holds is read with the focus. A
// field leaving the focus lets its selection go, which a reader would
// report against the field it is leaving.
QPointer<QObject> arriving;
QPointer<QObject> leaving;

void Forward(QAccessibleEvent* event);

void Filter(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    const bool caret = type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged;
    if (arriving != nullptr && event->object() == arriving) {
        if (caret) return;
        if (type == QAccessible::Focus) arriving = nullptr;
    }
    if (caret && leaving != nullptr && event->object() == leaving) return;
    Forward(event);
}

void Forward(QAccessibleEvent* event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Filter);
}

class FocusArrival : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool in = event->type() == QEvent::FocusIn;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if ((in || event->type() == QEvent::FocusOut) && qobject_cast<QLineEdit*>(watched) != nullptr &&
            (SourceOf(widget) != nullptr || Adopted(widget))) {
            (in ? arriving : leaving) = watched;
            // Should Qt not tell of this focus, the next turn of the loop
            // lets the field's events through again.
            QTimer::singleShot(0, [in] { (in ? arriving : leaving) = nullptr; });
        }
        return false;
    }
};

}  // namespace

void Install()
{
    // Once for each application object; Qt keeps a factory only once.
    static QPointer<QObject> watching;
    if (watching != nullptr) return;
    QAccessible::installFactory(&Factory);
    QAccessible::installUpdateHandler(&Filter);
    watching = new FocusArrival(qApp);
    qApp->installEventFilter(watching);
}

void Adopt(QWidget* dialog) { dialog->setProperty(AdoptedProperty, true); }

QWidget* CreateNotice(QWidget* window)
{
    auto* notice = new QWidget(window);
    notice->setProperty(NoticeProperty, true);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    return notice;
}

// Shown again each time, so that the same result searched again is heard
// again too.
void Announce(QWidget* notice, const QString& text)
{
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

void Quiet(QLabel* label)
{
    label->setProperty(QuietProperty, true);
    // Qt tells of a label's new text only while it has no name of its own.
    label->setAccessibleName(QStringLiteral("quiet"));
}

void Withdraw(QWidget* notice)
{
    if (notice->isVisible()) notice->hide();
}

void SeenChanged(QWidget* widget, bool seen)
{
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, seen ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

void ItemChosen(QComboBox* list)
{
    if (!QAccessible::isActive()) return;
    // An opened list's item is the one it highlights, chosen or not yet.
    const int row = list->view()->isVisible() ? list->view()->currentIndex().row() : list->currentIndex();
    if (row < 0) return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list->view());
    QAccessibleInterface* item = view != nullptr ? view->child(row) : nullptr;
    if (item == nullptr) return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

Span TextSpan(const QString& text, int offset, QAccessible::TextBoundaryType boundary, Around where)
{
    const int length = static_cast<int>(text.size());
    constexpr Span none{-1, -1};
    if (offset < 0 || offset > length) return none;
    const std::vector<Span> pieces = Pieces(text, boundary);
    if (pieces.empty()) return where == Around::At ? Span{0, 0} : none;
    // The piece holding the offset; at the end, a character is none yet and
    // a word or line the one that ends there.
    int at = static_cast<int>(pieces.size());
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        if (offset < pieces[static_cast<std::size_t>(i)].end) {
            at = i;
            break;
        }
    }
    if (at == static_cast<int>(pieces.size()) && boundary != QAccessible::CharBoundary) at = at - 1;
    const int wanted = where == Around::Before ? at - 1 : where == Around::After ? at + 1 : at;
    if (wanted == static_cast<int>(pieces.size()) && where == Around::At) return {length, length};
    if (wanted < 0 || wanted >= static_cast<int>(pieces.size())) return none;
    return pieces[static_cast<std::size_t>(wanted)];
}

}  // namespace ReaderAccess
