/*
 * Builds the window's widgets from the table form::Controls() and keeps them in step with the
 * presenter's picture. A user's action travels from a widget's signal, key or shortcut to
 * presenter_, and Draw applies a picture to the widgets, changing only what differs. widgets_,
 * indexed by control, is the shared table behind Widget and IdOf, so CreateControls must fill it
 * before events are connected or a picture is drawn. Finding a code, entering times and month
 * files run in Boxes, and what the first two return goes back through presenter_.Fill.
 */
#include "window/TForm1.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QClipboard>
#include <QMenu>
#include <QShortcut>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "form/CodeFinder.h"
#include "form/MonthFileWords.h"
#include "form/TimeEntry.h"
#include "numericedit/TEditEx.h"
#include "window/Boxes.h"
#include "monthfile/MonthFile.h"
#include "window/TChoiceList.h"
#include "window/TLabeledEdit.h"
#include "window/TPictureButton.h"
#include "window/WarningDialog.h"
#include "window/WindowLook.h"

using form::ControlId;
using form::ControlKind;
using WindowLook::FromUtf8;
using WindowLook::ToQt;

namespace {

form::RegionalSeparators SystemSeparators()
{
    // Reads the system's locale itself, so a default set with QLocale::setDefault has no effect on
    // the separators.
    const QLocale locale = QLocale::system();
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
}


// A result field shows its whole text where it fits; where it is too wide
// (a long name in a wider face than the one named), its end, which tells a
// name's variants apart, stays in view and the whole text is its tooltip.
void ShowWholeOrItsEnd(QLineEdit* field)
{
    // A text exactly as wide as the room counts as fitting.
    const bool fits = QFontMetrics(field->font()).horizontalAdvance(field->text()) <= WindowLook::TextRoom(field);
    // Moving the cursor to the end is what scrolls the field. With the focus in it, that would
    // take away the user's caret place and selection, so the field is left alone.
    if (!fits && !field->hasFocus()) field->setCursorPosition(static_cast<int>(field->text().size()));
    // A text that fits gets an empty tip, which also removes the one left by an earlier, longer
    // text.
    const QString tip = fits ? QString() : field->text();
    if (field->toolTip() != tip) field->setToolTip(tip);
}

// A field that must show its widest text whole, in a smaller size of its
// font where the face the system has draws wider.
void FitWidest(QLineEdit* field, const std::string& widest)
{
    QFont font = field->font();
    const int full = font.pixelSize();
    // Tries one pixel less each time, down to just over half. From 16 the bound is 16 / 2 + 1 = 9,
    // so sizes 16 to 10 are tried, and 10 stays if none fits. A font sized in points has pixel
    // size -1, so the loop never runs and the font is kept.
    for (int size = full; size > full / 2 + 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(FromUtf8(widest)) <= WindowLook::TextRoom(field)) break;
    }
    if (font.pixelSize() != full) field->setFont(font);
}

// CreateControls stores a control's index under this property and IdOf reads it back.
const char* const IdProperty = "ippatsumaruControl";

}  // namespace

// The window's picture lives in this static library's resources, which a
// program links only when asked to.
static void InitWindowResources() { Q_INIT_RESOURCE(window); }

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , presenter_(*this, SystemSeparators())
{
    // Must come before the icon is loaded: a path starting with ":/" finds nothing until the
    // resources are registered.
    InitWindowResources();
    ReaderAccess::Install();
    setWindowTitle(FromUtf8(form::Window.caption));
    setWindowIcon(QIcon(QStringLiteral(":/ippatsumaru.png")));
    setAutoFillBackground(true);
    WindowLook::Paint(this, QPalette::Window, form::Window.background);
    setFont(WindowLook::Font(form::Window.font));

    // The order matters: the controls exist before ConnectEvents looks them up, and the texts they
    // are given while being built reach no handler. Redraw comes last, because Draw needs every
    // widget as well as notice_.
    CreateControls();
    notice_ = ReaderAccess::CreateNotice(this);
    ConnectEvents();
    presenter_.Redraw();
}

// Qt would drop the connection by itself only in QObject's destructor. By then the members,
// presenter_ and widgets_ among them, are already destroyed, and the focus handler uses both.
TForm1::~TForm1()
{
    // Closing the window moves the focus while the base class is torn down:
    // the presenter must not hear of it any more.
    disconnect(qApp, nullptr, this, nullptr);
}

// Makes one widget with the look that stays fixed; place, visibility and changing contents are
// left to Draw. The parent owns the result.
QWidget* TForm1::CreateControl(const form::ControlDescription& spec, QWidget* parent)
{
    const QString caption = FromUtf8(spec.caption);
    switch (spec.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setWordWrap(spec.wordWrap);
        WindowLook::ApplyFont(label, spec.font);
        return label;
    }
    case ControlKind::Panel: {
        auto* panel = new QWidget(parent);
        // A plain child widget does not paint its own background, so without this the parent's
        // colour would show through.
        panel->setAutoFillBackground(true);
        // The description must have a background here, as for lists, picture buttons and both
        // kinds of edit, which read it unchecked too. Labels and tick boxes do not read it.
        WindowLook::Paint(panel, QPalette::Window, *spec.background);
        return panel;
    }
    case ControlKind::ChoiceList: {
        auto* list = new TChoiceList(parent);
        WindowLook::ApplyFont(list, spec.font);
        WindowLook::StyleList(list, *spec.background);
        return list;
    }
    case ControlKind::TickBox: {
        auto* tick = new QCheckBox(caption, parent);
        WindowLook::ApplyCaptionFont(tick, spec.font);
        return tick;
    }
    case ControlKind::PictureButton:
        return new TPictureButton(TPictureButton::DrawPicture(caption, WindowLook::Rgb(*spec.background)), parent);
    case ControlKind::LabeledEdit:
    case ControlKind::NumericEdit: {
        // Both kinds of edit are QLineEdits, so only their making differs and the settings below
        // are shared.
        QLineEdit* edit = nullptr;
        if (spec.kind == ControlKind::LabeledEdit) {
            auto* labelled = new TLabeledEdit(FromUtf8(spec.editCaption), parent);
            WindowLook::ApplyFont(labelled->EditLabel(), spec.editCaptionFont);
            edit = labelled;
        } else {
            auto* box = new TEditEx(parent);
            box->SetAlignment(spec.alignment == form::Alignment::Right    ? TAlignment::taRightJustify
                              : spec.alignment == form::Alignment::Centre ? TAlignment::taCenter
                                                                          : TAlignment::taLeftJustify);
            edit = box;
        }
        edit->setReadOnly(spec.readOnly);
        // Follows setReadOnly, which sets this same attribute itself when the read-only state
        // changes.
        if (spec.inputMethodOff) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        // Zero means the description sets no limit, and the widget keeps its own.
        if (spec.maxLength > 0) edit->setMaxLength(spec.maxLength);
        WindowLook::ApplyFont(edit, spec.font);
        WindowLook::StyleEdit(edit, spec.border, *spec.background, spec.font);
        return edit;
    }
    }
    // Reached only by a kind without a case above. CreateControls uses the result at once, so a
    // new kind in the table needs a case here.
    return nullptr;
}

// Works in passes over the table, since the later ones look controls up with Widget, which needs
// widgets_ filled by the first.
void TForm1::CreateControls()
{
    const form::FormPicture& picture = presenter_.Picture();
    for (const form::ControlDescription& spec : form::Controls()) {
        // A parent must stand before its children in form::Controls(), because it is looked up
        // among the widgets made so far.
        QWidget* parent = spec.parent ? Widget(*spec.parent) : this;
        QWidget* w = CreateControl(spec, parent);
        w->setObjectName(FromUtf8(spec.name));
        w->setProperty(IdProperty, static_cast<int>(form::Index(spec.id)));
        if (!spec.accessibleName.empty()) w->setAccessibleName(FromUtf8(spec.accessibleName));
        widgets_[form::Index(spec.id)] = w;
        // The policy each widget starts with is remembered, so that Draw can give it back after
        // having set NoFocus.
        focusPolicies_[form::Index(spec.id)] = w->focusPolicy();
    }
    // What the boxes show before the first picture: their text, selected
    // (seen once a box has the focus).
    for (const form::ControlDescription& spec : form::Controls()) {
        // No signal is connected yet, so setting these texts does not send them back to the
        // presenter.
        if (auto* box = qobject_cast<TEditEx*>(Widget(spec.id))) {
            box->SetText(FromUtf8(picture[spec.id].text));
            box->SetSelectsAllOnTab(picture[spec.id].selectsAllOnTab);
            box->Loaded();
        }
    }
    for (const form::ControlDescription& spec : form::Controls()) {
        // An empty answer means the control has no such demand. One that has must be a QLineEdit,
        // as the cast below relies on it.
        if (const std::string widest = form::WidestWholeText(spec.id, SystemSeparators().thousands); !widest.empty()) {
            auto* field = static_cast<QLineEdit*>(Widget(spec.id));
            // The field gets its place now because the room for text is measured on it, and Draw
            // has not yet placed anything.
            field->setGeometry(ToQt(spec.rect));
            FitWidest(field, widest);
        }
    }
    // Each control in its layer among its parent's, back to front; a
    // labelled box's own caption stands behind everything.
    std::vector<const form::ControlPicture*> byLayer;
    for (const form::ControlPicture& p : picture.controls) byLayer.push_back(&p);
    // raise() puts a widget above its siblings, so raising from the lowest layer up leaves the
    // highest on top: layers 2, 0, 1 are raised as 0, 1, 2. Equal layers keep the picture's order.
    // One pass serves all parents, since raising affects only siblings.
    std::stable_sort(byLayer.begin(), byLayer.end(), [](const auto* a, const auto* b) { return a->layer < b->layer; });
    for (const form::ControlPicture* p : byLayer) Widget(p->id)->raise();
    // Runs after the raising, which would otherwise leave these captions wherever their
    // neighbours' moves had put them.
    for (QWidget* w : widgets_) {
        if (auto* labelled = qobject_cast<TLabeledEdit*>(w)) labelled->EditLabel()->lower();
    }
    // Chained in pairs: for a, b, c it sets a before b, then b before c. The chain is set once;
    // Draw takes controls out of it by their focus policy, not by reordering.
    const std::vector<ControlId>& order = form::FullTabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(Widget(order[i - 1]), Widget(order[i]));

    // Fills the named members from widgets_, taking the type from the member. The cast is
    // unchecked, so a member's type must match what CreateControl makes for that control.
    const auto as = [this]<typename T>(T*& member, ControlId id) { member = static_cast<T*>(Widget(id)); };
    as(Label1, ControlId::Label1), as(Label2, ControlId::Label2), as(Label3, ControlId::Label3);
    as(Label6, ControlId::Label6), as(btnSerch, ControlId::btnSerch), as(btnClose, ControlId::btnClose);
    as(Label7, ControlId::Label7), as(Label8, ControlId::Label8), as(cmbSeikatu, ControlId::cmbSeikatu);
    as(Panel1, ControlId::Panel1), as(Panel2, ControlId::Panel2), as(Label9, ControlId::Label9);
    as(txtCode, ControlId::txtCode), as(txtName, ControlId::txtName), as(txtTanka, ControlId::txtTanka);
    as(cmbService, ControlId::cmbService), as(cmbShintai, ControlId::cmbShintai), as(Panel3, ControlId::Panel3);
    as(Label4, ControlId::Label4), as(Label5, ControlId::Label5), as(chk3kyuu, ControlId::chk3kyuu);
    as(chk2ninn, ControlId::chk2ninn), as(cmbTimeKasan, ControlId::cmbTimeKasan);
    as(cmbJigyouKasan, ControlId::cmbJigyouKasan), as(chkSeikatu, ControlId::chkSeikatu);
    as(cmbServiceTime, ControlId::cmbServiceTime), as(txtmail, ControlId::txtmail), as(Edit1, ControlId::Edit1);

    btnSerch->setToolTip(FromUtf8(form::ButtonToolTip(ControlId::btnSerch, true, true)));
    btnClose->setToolTip(FromUtf8(form::ButtonToolTip(ControlId::btnClose, true, true)));
}

const form::ControlPicture* TForm1::ReaderPictureOf(const QWidget* widget) const
{
    // The form's own controls are found by their property. A labelled box's caption carries none,
    // so it is looked for below through the box that owns it.
    if (const auto id = IdOf(widget)) return &presenter_.Picture()[*id];
    for (const form::ControlDescription& spec : form::Controls()) {
        const auto* labelled = qobject_cast<const TLabeledEdit*>(Widget(spec.id));
        if (labelled != nullptr && labelled->EditLabel() == widget) return &presenter_.Picture()[spec.id];
    }
    return nullptr;
}

std::optional<ControlId> TForm1::IdOf(const QWidget* widget) const
{
    const QVariant index = widget != nullptr ? widget->property(IdProperty) : QVariant();
    // The property alone is not enough: the widget must also be the one this window holds at that
    // index. The cast back relies on form::Index giving a control's enum value.
    if (!index.isValid() || Widget(static_cast<ControlId>(index.toInt())) != widget) return std::nullopt;
    return static_cast<ControlId>(index.toInt());
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys no control took: Enter from a list, a tick box or the minutes
    // box, F5 anywhere. An open list keeps its Enter for itself.
    form::WindowKey key = form::WindowKey::Other;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = form::WindowKey::Enter;
    if (event->key() == Qt::Key_F5) key = form::WindowKey::F5;
    if (event->key() == Qt::Key_Escape) key = form::WindowKey::Escape;
    // The presenter is asked about other keys too, as Other. When it returns false the key goes on
    // to QWidget's own handling.
    if (presenter_.Key(key, false, true)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::ConnectEvents()
{
    // Every pick of a list's item, by mouse, keys or wheel, the same item
    // again included, and every change of a tick go to the presenter; the
    // model knows which run a rule.
    for (const form::ControlDescription& spec : form::Controls()) {
        // Copied so that the handlers can capture it by value; they run long after this loop has
        // ended.
        const ControlId id = spec.id;
        QWidget* w = Widget(id);
        switch (spec.kind) {
        case ControlKind::ChoiceList: {
            auto* list = static_cast<QComboBox*>(w);
            // When a pick changes the item, Qt sends currentIndexChanged first and activated after
            // it, so the presenter gets Select and then Pick. Picking the same item again sends
            // only activated.
            connect(list, &QComboBox::activated, this, [this, id] { Picked(id); });
            // A selection changed other than by a pick runs no rule.
            connect(list, &QComboBox::currentIndexChanged, this, [this, id](int index) { presenter_.Select(id, index); });
            break;
        }
        case ControlKind::TickBox:
            // Also sent when Draw changes the tick; the presenter is then handed the value its
            // picture already has.
            connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, [this, id] { Ticked(id); });
            break;
        case ControlKind::LabeledEdit:
        case ControlKind::NumericEdit:
            // Only TEditEx boxes report their text; a labelled edit gets no connection here.
            if (auto* box = qobject_cast<TEditEx*>(w)) {
                connect(box, &QLineEdit::textChanged, this,
                        [this, box, id] { presenter_.SetText(id, box->Text().toStdString()); });
            }
            break;
        case ControlKind::PictureButton:
            connect(static_cast<TPictureButton*>(w), &QAbstractButton::clicked, this,
                    spec.role == form::ControlRole::Search ? &TForm1::btnSerchClick : &TForm1::btnCloseClick);
            break;
        case ControlKind::Label:
        case ControlKind::Panel:
            break;
        }
    }
    // The model follows the focus, so that it can move it when a rule hides
    // the control that has it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // This signal covers the whole application. When the focus goes to another window or to
        // none, IdOf finds no control, and the presenter is not told.
        if (const auto id = IdOf(now)) presenter_.Focus(*id);
    });

    namespace f = form::finder;
    // A QShortcut made this way works while its window is the active one, whichever control has
    // the focus.
    connect(new QShortcut(QKeySequence(FromUtf8(f::FindKeys)), this), &QShortcut::activated, this, &TForm1::FindByCode);
    connect(new QShortcut(QKeySequence(FromUtf8(f::CopyKeys)), this), &QShortcut::activated, this, &TForm1::CopyResult);
    connect(new QShortcut(QKeySequence(FromUtf8(form::times::Keys)), this), &QShortcut::activated, this,
            &TForm1::EnterTimes);
    connect(new QShortcut(QKeySequence(FromUtf8(form::month::OpenKeys)), this), &QShortcut::activated, this,
            [this] { Boxes::ChooseMonthFile(this); });
    // A CSV file dropped on the window is run as one chosen.
    setAcceptDrops(true);
    for (const form::ControlDescription& spec : form::Controls()) {
        if (!form::IsResultField(spec.id)) continue;
        auto* field = static_cast<QLineEdit*>(Widget(spec.id));
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& at) {
            QMenu* menu = ResultMenu(field);
            // popup() returns at once, so the menu has to delete itself when it closes. A new one
            // is built for each request.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(field->mapToGlobal(at));
        });
        // Shift+F10 opens it as the menu key does (Qt maps only that key):
        // below the field's left end.
        auto* menuKeys = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), field);
        // Limits the keys to the field that has the focus. With the default window-wide context,
        // the same keys on several result fields would be ambiguous and open no menu.
        menuKeys->setContext(Qt::WidgetShortcut);
        connect(menuKeys, &QShortcut::activated, field,
                [field] { emit field->customContextMenuRequested(QPoint(0, field->height())); });
    }
}

// The caller must see to deleting the returned menu.
QMenu* TForm1::ResultMenu(QLineEdit* field)
{
    namespace f = form::finder;
    auto* box = qobject_cast<TEditEx*>(field);
    QMenu* menu = box != nullptr ? box->CreateContextMenu() : field->createStandardContextMenu();
    menu->addSeparator();
    // Text after the tab is shown in the menu's shortcut column. It only displays the keys; the
    // QShortcut made in ConnectEvents is what answers them.
    menu->addAction(FromUtf8(f::FindItem) + u'\t' + FromUtf8(f::FindKeys), this, &TForm1::FindByCode);
    menu->addAction(FromUtf8(form::times::Item) + u'\t' + FromUtf8(form::times::Keys), this, &TForm1::EnterTimes);
    menu->addAction(FromUtf8(form::month::OpenItem) + u'\t' + FromUtf8(form::month::OpenKeys), this,
                    [this] { Boxes::ChooseMonthFile(this); });
    menu->addAction(FromUtf8(form::month::TemplateItem), this, [this] { Boxes::SaveTemplate(this); });
    QAction* copy = menu->addAction(FromUtf8(f::CopyItem) + u'\t' + FromUtf8(f::CopyKeys), this, &TForm1::CopyResult);
    // Decided once, as the menu is built. The copy keys are not switched off with it: CopyResult
    // then gives the reason for refusing.
    copy->setEnabled(form::ShowsResult(presenter_.Picture()));
    return menu;
}

void TForm1::FindByCode()
{
    // The keys do nothing while the model has a warning pending; EnterTimes and OpenMonthFile
    // begin the same way.
    if (presenter_.Model().PendingWarning()) return;
    // An empty result leaves the form as it was.
    if (const auto chosen = Boxes::FindCode(this, presenter_.Model().Separators())) presenter_.Fill(*chosen);
}

void TForm1::OpenMonthFile(const QString& path)
{
    // For a dropped file this is checked when the delayed call runs, not at the moment of the
    // drop.
    if (presenter_.Model().PendingWarning()) return;
    Boxes::RunMonthFile(this, path);
}

// The file a drop brings: one local file.
static QString DroppedFile(const QMimeData* data)
{
    // Two files at once give an empty path, just as no file or a web address does; both drag
    // handlers take that as a refusal.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Without this acceptance Qt sends the window no drop at all.
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) return;
    // The path is copied into the delayed call, as the event's data does not outlast the drop.
    // With the window as its context, the call is dropped if the window is destroyed first.
    event->acceptProposedAction();
    // After the drop has ended: the box runs its own loop.
    QTimer::singleShot(0, this, [this, path] { OpenMonthFile(path); });
}

void TForm1::EnterTimes()
{
    if (presenter_.Model().PendingWarning()) return;
    const auto chosen =
        Boxes::EnterTimes(this, presenter_.Model().State().choices, presenter_.Model().Separators());
    if (chosen) presenter_.Fill(*chosen);
}

void TForm1::CopyResult()
{
    const std::string line = form::ResultLine(presenter_.Picture());
    if (line.empty()) {
        // Nothing found yet, or found for the choices before they changed:
        // nothing is copied, and the user is told why.
        QApplication::beep();
        const std::string why = form::ResultLineRefusal(presenter_.Picture());
        // A result still on show that may not be copied is explained in a dialog. With no result
        // on show, the beep and a spoken notice are enough.
        if (form::ShowsResult(presenter_.Picture())) {
            WarningDialog::Show(this, FromUtf8(why));
        } else {
            ReaderAccess::Announce(notice_, FromUtf8(why));
        }
        return;
    }
    QGuiApplication::clipboard()->setText(FromUtf8(line));
    ReaderAccess::Announce(notice_, FromUtf8(form::CopiedAnnouncement(presenter_.Picture())));
}

// Reads the choice from the widget, so the list must already hold its new item when this is
// called.
void TForm1::Picked(ControlId list) { presenter_.Pick(list, static_cast<QComboBox*>(Widget(list))->currentIndex()); }

void TForm1::Ticked(ControlId tick) { presenter_.SetTick(tick, static_cast<QCheckBox*>(Widget(tick))->isChecked()); }

void TForm1::setVisible(bool visible)
{
    if (visible && !shown_) {
        // Set before FormShow, so that showing the window again, even from within the start, does
        // not start the presenter twice.
        shown_ = true;
        FormShow();
        // Centred with the height the show rule has just set.
        const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const form::Point at = form::CentredIn({area.x(), area.y(), area.width(), area.height()},
                                               WindowLook::ClientWidth + 2 * WindowLook::FrameWidth, Height());
        move(at.x, at.y);
    }
    // Comes last, so the window first appears with its starting picture drawn and already in its
    // place.
    QWidget::setVisible(visible);
}

// Draws a picture as it is: places, visibility, texts, items, choices,
// ticks, which controls take the focus, the height and the focus.
void TForm1::Draw(const form::FormPicture& picture)
{
    // Any new picture makes the last announcement out of date.
    ReaderAccess::Withdraw(notice_);
    for (const form::ControlPicture& p : picture.controls) {
        QWidget* w = Widget(p.id);
        // Taken before the visibility changes below, for the reader check further down. isHidden()
        // is the widget's own flag, so it holds even while the window is not on screen.
        const bool wasShown = !w->isHidden();
        if (auto* labelled = qobject_cast<TLabeledEdit*>(w)) {
            labelled->Place(ToQt(p.rect), ToQt(*p.caption));
        } else if (w->geometry() != ToQt(p.rect)) {
            w->setGeometry(ToQt(p.rect));
        }
        // The two are equal exactly when they disagree in meaning: hidden but to be shown, or not
        // hidden but to be hidden.
        if (w->isHidden() == p.shown) w->setHidden(!p.shown);

        const QString text = WindowLook::DisplayText(p.text);
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            bool same = list->count() == static_cast<int>(p.items.size());
            for (int i = 0; same && i < list->count(); ++i)
                same = list->itemText(i) == FromUtf8(p.items[static_cast<std::size_t>(i)]);
            if (!same) {
                // Emptying the list sets its index to -1 and the first item added sets it to 0, so
                // the picture's selection is applied only after the items.
                list->clear();
                for (const std::string& item : p.items) list->addItem(FromUtf8(item));
                // The empty item (no addition) is heard as such, not as silence.
                for (int i = 0; i < list->count(); ++i) {
                    if (list->itemText(i).isEmpty())
                        list->setItemData(i, FromUtf8(form::EmptyItemSpoken), Qt::AccessibleTextRole);
                }
            }
            if (list->currentIndex() != p.selection) list->setCurrentIndex(p.selection);
        } else if (auto* tick = qobject_cast<QCheckBox*>(w)) {
            if (tick->isChecked() != p.ticked) tick->setChecked(p.ticked);
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text() != text) label->setText(text);
        } else if (auto* box = qobject_cast<TEditEx*>(w)) {
            // Tested before the plain QLineEdit branch, because a TEditEx would match that one too
            // and its text has to go through Text and SetText.
            if (box->Text() != text) box->SetText(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // setText moves the caret to the end and clears the selection and undo history, so an
            // unchanged field is not touched.
            if (edit->text() != text) edit->setText(text);
        }
        if (auto* field = qobject_cast<QLineEdit*>(w); field != nullptr && form::IsResultField(p.id))
            ShowWholeOrItsEnd(field);
        // Shown or hidden, Qt tells a reader itself; covered or uncovered, we do.
        bool& seen = seenDrawn_[form::Index(p.id)];
        // A control covered while staying shown goes from seen to unseen with wasShown equal to
        // p.shown, and is reported. One being hidden has wasShown true and p.shown false, and is
        // left to Qt.
        if (seen != p.seen && wasShown == p.shown) ReaderAccess::SeenChanged(w, p.seen);
        seen = p.seen;

        const ControlKind kind = form::Control(p.id).kind;
        if (kind != ControlKind::Panel && !p.drawnBehind) {
            // NoFocus keeps a control from taking the focus by a click as well as by Tab.
            const Qt::FocusPolicy policy = p.tabStop ? focusPolicies_[form::Index(p.id)] : Qt::NoFocus;
            if (w->focusPolicy() != policy) w->setFocusPolicy(policy);
        }
    }
    if (drawnHeight_ != picture.height) {
        drawnHeight_ = picture.height;
        setFixedSize(WindowLook::ClientWidth, picture.clientHeight);
        if (shown_) {
            // Grown past the screen's lower edge, the window moves up.
            const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
            const QRect area = screen->availableGeometry();
            const QRect frame = frameGeometry();
            // The frame's height with the new client height in place of the present one: a frame
            // of 430 around 400, growing to 500, gives 530. It comes out the same if the resize
            // has already taken effect.
            const int outer = frame.height() - height() + picture.clientHeight;
            const int top = form::TopInside(frame.top(), outer, area.top(), area.height());
            // Moves by the difference only: a frame top going from 300 to 250 lifts the window by
            // 50, and its horizontal place stays.
            if (top != frame.top()) move(x(), y() + top - frame.top());
        }
    }
    // Done after visibility and policies are set, since a hidden control cannot take the focus. A
    // control that already has it is left alone.
    if (picture.focus && Widget(*picture.focus) != focusWidget())
        Widget(*picture.focus)->setFocus(Qt::OtherFocusReason);
}

bool TForm1::ShowWarning(const std::string& text)
{
    WarningDialog::Show(this, WindowLook::DisplayText(text));
    return true;
}

void TForm1::Announce(const std::string& text) { ReaderAccess::Announce(notice_, WindowLook::DisplayText(text)); }

void TForm1::FormShow() { presenter_.Start(); }

// This and the three handlers below take the same path as the signals in ConnectEvents, with the
// value read from the widget.
void TForm1::cmbServiceChange() { Picked(ControlId::cmbService); }

void TForm1::cmbShintaiChange() { Picked(ControlId::cmbShintai); }

void TForm1::cmbSeikatuChange() { Picked(ControlId::cmbSeikatu); }

void TForm1::chkSeikatuClick() { Ticked(ControlId::chkSeikatu); }

void TForm1::btnSerchClick() { presenter_.Search(); }

void TForm1::btnCloseClick() { close(); }
