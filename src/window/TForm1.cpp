#include "window/TForm1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "form/FormFocus.h"
#include "numericedit/TEditEx.h"
#include "window/TChoiceList.h"
#include "window/TLabeledEdit.h"
#include "window/TPictureButton.h"
#include "window/WarningDialog.h"
#include "window/WindowLook.h"

using form::ControlId;
using form::ControlKind;
using WindowLook::FromUtf8;

namespace {

form::RegionalSeparators SystemSeparators()
{
    const QLocale locale = QLocale::system();
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
}

QAbstractButton* AsButton(QWidget* w) { return static_cast<QAbstractButton*>(w); }

// Labels and picture buttons are drawn behind every other control of their
// parent, keeping their own order.
void LowerGraphicControls(QWidget* parent)
{
    QList<QWidget*> graphics;
    for (QObject* child : parent->children()) {
        if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<TPictureButton*>(child) != nullptr)
            graphics.append(static_cast<QWidget*>(child));
    }
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) (*it)->lower();
}

void SetItems(QComboBox* list, const std::vector<std::string>& items)
{
    bool same = list->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->itemText(i) == QString::fromStdString(items[static_cast<std::size_t>(i)]);
    if (same) return;
    list->clear();
    for (const std::string& item : items) list->addItem(QString::fromStdString(item));
}

}  // namespace

// The window's picture lives in this static library's resources, which a
// program links only when asked to.
static void InitWindowResources() { Q_INIT_RESOURCE(window); }

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(SystemSeparators())
{
    InitWindowResources();
    setWindowTitle(FromUtf8(form::Window.caption));
    setWindowIcon(QIcon(QStringLiteral(":/ippatsumaru.png")));
    setAutoFillBackground(true);
    WindowLook::Paint(this, QPalette::Window, form::Window.background);
    setFont(WindowLook::Font(form::Window.font));

    CreateControls();
    ConnectEvents();
    SetTabOrder();
    Apply();
}

TForm1::~TForm1()
{
    // Closing the window moves the focus while the base class is torn down:
    // the model must not hear of it any more.
    disconnect(qApp, nullptr, this, nullptr);
}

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
        panel->setAutoFillBackground(true);
        WindowLook::Paint(panel, QPalette::Window, *spec.background);
        return panel;
    }
    case ControlKind::ChoiceList: {
        auto* list = new TChoiceList(parent);
        WindowLook::ApplyFont(list, spec.font);
        WindowLook::StyleList(list, *spec.background);
        for (const std::string_view item : spec.items) list->addItem(FromUtf8(item));
        list->setCurrentIndex(-1);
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
        QLineEdit* edit = nullptr;
        if (spec.kind == ControlKind::LabeledEdit) {
            auto* labelled =
                new TLabeledEdit(FromUtf8(spec.editCaption), {spec.editCaptionWidth, spec.editCaptionHeight}, parent);
            WindowLook::ApplyFont(labelled->EditLabel(), spec.editCaptionFont);
            edit = labelled;
        } else {
            auto* box = new TEditEx(parent);
            box->SetText(caption);
            edit = box;
        }
        edit->setReadOnly(spec.readOnly);
        if (spec.inputMethodOff) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (spec.maxLength > 0) edit->setMaxLength(spec.maxLength);
        WindowLook::ApplyFont(edit, spec.font);
        WindowLook::StyleEdit(edit, spec.border, *spec.background, spec.font);
        return edit;
    }
    }
    return nullptr;
}

void TForm1::CreateControls()
{
    // In the description's order: a later control stands in front of an earlier one.
    for (const form::ControlDescription& spec : form::Controls()) {
        QWidget* parent = spec.parent ? Widget(*spec.parent) : this;
        QWidget* w = CreateControl(spec, parent);
        w->setObjectName(FromUtf8(spec.name));
        const form::Rect r = spec.rect;
        if (auto* labelled = qobject_cast<TLabeledEdit*>(w)) {
            labelled->Place(r.left, r.top, r.width, r.height);
        } else {
            w->setGeometry(r.left, r.top, r.width, r.height);
        }
        if (auto* box = qobject_cast<TEditEx*>(w)) {
            box->SetAlignment(spec.alignment == form::Alignment::Right    ? TAlignment::taRightJustify
                              : spec.alignment == form::Alignment::Centre ? TAlignment::taCenter
                                                                          : TAlignment::taLeftJustify);
        }
        w->setHidden(!spec.visibleAtStart);
        if (!spec.accessibleName.empty()) w->setAccessibleName(FromUtf8(spec.accessibleName));
        widgets_[form::Index(spec.id)] = w;
        focusPolicies_[form::Index(spec.id)] = w->focusPolicy();
    }
    for (const form::ControlDescription& spec : form::Controls()) {
        if (auto* box = qobject_cast<TEditEx*>(Widget(spec.id))) box->Loaded();
    }
    LowerGraphicControls(this);
    for (const form::ControlDescription& spec : form::Controls()) {
        if (spec.kind == ControlKind::Panel) LowerGraphicControls(Widget(spec.id));
    }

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

std::optional<ControlId> TForm1::IdOf(const QWidget* widget) const
{
    for (const form::ControlDescription& spec : form::Controls()) {
        if (Widget(spec.id) == widget) return spec.id;
    }
    return std::nullopt;
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys no control took: Enter from a list, a tick box or the minutes
    // box, F5 anywhere. An open list keeps its Enter for itself.
    form::WindowKey key = form::WindowKey::Other;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = form::WindowKey::Enter;
    if (event->key() == Qt::Key_F5) key = form::WindowKey::F5;
    if (event->key() == Qt::Key_Escape) key = form::WindowKey::Escape;
    if (form::CommandFor(key, false, true) == form::KeyCommand::Search) {
        event->accept();
        btnSerchClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::ConnectEvents()
{
    // Every list reports its selection as the user leaves it; the three
    // lists with a rule run it when the user picks an item, the same item
    // again included. Selections set while drawing raise nothing.
    for (const form::ControlDescription& spec : form::Controls()) {
        if (spec.kind != ControlKind::ChoiceList) continue;
        const ControlId id = spec.id;
        connect(static_cast<QComboBox*>(Widget(id)), &QComboBox::currentIndexChanged, this,
                [this, id] { ForwardSelection(id); });
    }
    connect(cmbService, &QComboBox::activated, this, &TForm1::cmbServiceChange);
    connect(cmbShintai, &QComboBox::activated, this, &TForm1::cmbShintaiChange);
    connect(cmbSeikatu, &QComboBox::activated, this, &TForm1::cmbSeikatuChange);
    // The continuation rule runs on every change of the tick.
    connect(chkSeikatu, &QCheckBox::toggled, this, &TForm1::chkSeikatuClick);
    for (const ControlId id : {ControlId::chk2ninn, ControlId::chk3kyuu}) {
        connect(AsButton(Widget(id)), &QAbstractButton::toggled, this, [this, id](bool ticked) {
            if (!applying_) model_.SetTick(id, ticked);
        });
    }
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        if (!applying_) model_.SetMinutesText(Edit1->Text().toStdString());
    });
    // The model follows the focus, so that it can move it when a rule hides
    // the control that has it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (applying_ || now == nullptr) return;
        if (const auto id = IdOf(now)) model_.Focus(*id);
    });
    connect(btnSerch, &QAbstractButton::clicked, this, &TForm1::btnSerchClick);
    connect(btnClose, &QAbstractButton::clicked, this, &TForm1::btnCloseClick);
}

void TForm1::SetTabOrder()
{
    const std::vector<ControlId>& order = form::FullTabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(Widget(order[i - 1]), Widget(order[i]));
}

void TForm1::SetHeight(int height)
{
    height_ = height;
    setFixedSize(WindowLook::ClientWidth, height - WindowLook::FrameAllowance);
}

void TForm1::setVisible(bool visible)
{
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
        // Centred with the height the show rule has just set.
        const QRect screen =
            (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->geometry();
        const int outerWidth = WindowLook::ClientWidth + 2 * WindowLook::FrameWidth;
        move(screen.x() + (screen.width() - outerWidth) / 2, screen.y() + (screen.height() - height_) / 2);
    }
    QWidget::setVisible(visible);
}

void TForm1::ForwardSelection(ControlId list)
{
    if (applying_) return;
    model_.Select(list, static_cast<QComboBox*>(Widget(list))->currentIndex());
}

void TForm1::Apply()
{
    applying_ = true;
    const form::FormState& state = model_.State();
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : widgets_) blockers.push_back(std::make_unique<QSignalBlocker>(w));

    for (const form::ControlDescription& spec : form::Controls()) {
        QWidget* w = Widget(spec.id);
        const form::ControlPlace& place = state.Place(spec.id);
        if (w->y() != place.top) {
            if (auto* labelled = qobject_cast<TLabeledEdit*>(w)) {
                labelled->Place(w->x(), place.top, w->width(), w->height());
            } else {
                w->move(w->x(), place.top);
            }
        }
        if (w->isHidden() == place.visible) w->setHidden(!place.visible);

        switch (spec.kind) {
        case ControlKind::ChoiceList: {
            auto* list = static_cast<QComboBox*>(w);
            if (spec.id == ControlId::cmbServiceTime) SetItems(list, state.totalTimeItems);
            const int selection = state.Selection(spec.id);
            if (list->currentIndex() != selection) list->setCurrentIndex(selection);
            break;
        }
        case ControlKind::TickBox: {
            auto* tick = static_cast<QCheckBox*>(w);
            if (tick->isChecked() != state.Ticked(spec.id)) tick->setChecked(state.Ticked(spec.id));
            break;
        }
        case ControlKind::Label:
            if (spec.id == ControlId::Label2 || spec.id == ControlId::Label6) {
                const QString text = WindowLook::DisplayText(state.Text(spec.id));
                if (static_cast<QLabel*>(w)->text() != text) static_cast<QLabel*>(w)->setText(text);
            }
            break;
        case ControlKind::LabeledEdit: {
            const QString text = FromUtf8(state.Text(spec.id));
            if (static_cast<QLineEdit*>(w)->text() != text) static_cast<QLineEdit*>(w)->setText(text);
            break;
        }
        case ControlKind::NumericEdit:
            if (spec.role != form::ControlRole::Contact)
                static_cast<TEditEx*>(w)->SetText(FromUtf8(state.Text(spec.id)));
            break;
        case ControlKind::Panel:
        case ControlKind::PictureButton:
            break;
        }
    }
    if (height_ != state.height) SetHeight(state.height);

    // Only what the user can see takes the focus; the focus is where the
    // model says.
    for (const form::ControlDescription& spec : form::Controls()) {
        if (spec.tabIndex < 0 || spec.kind == ControlKind::Panel) continue;
        QWidget* w = Widget(spec.id);
        const Qt::FocusPolicy policy =
            form::CanTakeFocus(state, spec.id) ? focusPolicies_[form::Index(spec.id)] : Qt::NoFocus;
        if (w->focusPolicy() != policy) w->setFocusPolicy(policy);
    }
    if (state.focus && Widget(*state.focus) != focusWidget()) Widget(*state.focus)->setFocus(Qt::OtherFocusReason);
    applying_ = false;
}

void TForm1::Settle()
{
    Apply();
    while (const auto& warning = model_.PendingWarning()) {
        ShowWarning(WindowLook::DisplayText(warning->text));
        model_.Acknowledge();
        Apply();
    }
}

void TForm1::FormShow()
{
    model_.FormShow();
    Settle();
}

void TForm1::cmbServiceChange()
{
    ForwardSelection(ControlId::cmbService);
    model_.cmbServiceChange();
    Settle();
}

void TForm1::cmbShintaiChange()
{
    ForwardSelection(ControlId::cmbShintai);
    model_.cmbShintaiChange();
    Settle();
}

void TForm1::cmbSeikatuChange()
{
    ForwardSelection(ControlId::cmbSeikatu);
    model_.cmbSeikatuChange();
    Settle();
}

void TForm1::chkSeikatuClick()
{
    if (applying_) return;
    model_.SetTick(ControlId::chkSeikatu, chkSeikatu->isChecked());
    Settle();
}

void TForm1::ShowWarning(const QString& text)
{
    const QRect frame = frameGeometry();
    const QPoint topLeft(frame.left() + frame.width() / 2 - form::WarningOffset,
                         frame.top() + frame.height() / 2 - form::WarningOffset);
    WarningDialog::Show(this, text, topLeft);
}

void TForm1::btnSerchClick()
{
    model_.btnSerchClick();
    Settle();
}

void TForm1::btnCloseClick() { close(); }
