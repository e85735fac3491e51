#include "window/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>

#include "numericedit/TEditEx.h"
#include "search/ServiceCodeSearch.h"
#include "search/UnitFormat.h"
#include "window/TLabeledEdit.h"
#include "window/TPictureButton.h"
#include "window/WarningDialog.h"
#include "window/WindowLook.h"

#ifndef IPPATSUMARU_CONTACT_EMAIL
#define IPPATSUMARU_CONTACT_EMAIL "contact@example.org"
#endif

using WindowLook::FontId;

namespace {

const char* const Caption = "サービスコード一発丸《訪問介護編》";
constexpr int StoredClientHeight = 524;
const char* const RightsNotice = "© 2026 サービスコード一発丸 contributors";

void Paint(QWidget* widget, QPalette::ColorRole role, QRgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, QColor(colour));
    widget->setPalette(palette);
}

QWidget* MakePanel(QWidget* parent, QRect geometry, QRgb colour)
{
    auto* panel = new QWidget(parent);
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    Paint(panel, QPalette::Window, colour);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect geometry, FontId font)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    WindowLook::ApplyFont(label, font);
    return label;
}

template <std::size_t N>
QComboBox* MakeList(QWidget* parent, const std::array<std::string_view, N>& items, QRect geometry)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(geometry);
    WindowLook::ApplyFont(list, FontId::List);
    Paint(list, QPalette::Base, WindowLook::ListBackground);
    for (const std::string_view item : items)
        list->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    list->setCurrentIndex(-1);
    return list;
}

QComboBox* MakeList(QWidget* parent, QRect geometry)
{
    return MakeList(parent, std::array<std::string_view, 0>{}, geometry);
}

QCheckBox* MakeTick(QWidget* parent, std::string_view caption, QRect geometry)
{
    auto* tick = new QCheckBox(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), parent);
    tick->setGeometry(geometry);
    WindowLook::ApplyFont(tick, FontId::Caption);
    return tick;
}

void MakeResultField(QLineEdit* field)
{
    field->setReadOnly(true);
    field->setFrame(false);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    WindowLook::ApplyFont(field, FontId::Result);
    Paint(field, QPalette::Base, WindowLook::ResultField);
}

// Labels and picture buttons are drawn behind every windowed control of
// their parent, keeping their own order.
void LowerGraphicControls(QWidget* parent)
{
    QList<QWidget*> graphics;
    for (QObject* child : parent->children()) {
        if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<TPictureButton*>(child) != nullptr)
            graphics.append(static_cast<QWidget*>(child));
    }
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) (*it)->lower();
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QString::fromUtf8(Caption));
    setWindowIcon(QIcon(QStringLiteral(":/ippatsumaru.png")));
    setAutoFillBackground(true);
    Paint(this, QPalette::Window, WindowLook::WindowBackground);
    setFont(WindowLook::Font(FontId::Window));

    CreateControls();
    ConnectEvents();
    SetTabOrder();
    // The stored client height; the show rule sets the real one.
    SetHeight(StoredClientHeight + WindowLook::FrameAllowance);
    cmbService->setFocus();
}

void TForm1::CreateControls()
{
    // In stored order: a later windowed control stands in front of an earlier one.
    Label1 = MakeLabel(this, QStringLiteral("サービス内容を選択："), {16, 96, 170, 20}, FontId::Caption);
    Label2 = MakeLabel(this, QStringLiteral("身体介護中心時間："), {16, 136, 153, 20}, FontId::Caption);
    Label2->hide();
    Label3 = MakeLabel(this, QStringLiteral("4時間以上サービスの身体介護中心提供時間："), {16, 176, 308, 17},
                       FontId::SmallCaption);
    Label3->setWordWrap(true);
    Label3->hide();
    Label6 = MakeLabel(this, QStringLiteral("サービス提供全体時間："), {64, 240, 105, 34}, FontId::SmallCaption);
    Label6->setWordWrap(true);
    Label6->hide();

    btnSerch = new TPictureButton(TPictureButton::DrawPicture(QStringLiteral("コード検索"), WindowLook::SearchButtonFace),
                                  this);
    btnSerch->setGeometry(136, 50, 128, 29);
    btnClose = new TPictureButton(
        TPictureButton::DrawPicture(QStringLiteral("画面を閉じる"), WindowLook::CloseButtonFace), this);
    btnClose->setGeometry(272, 48, 128, 29);

    Label7 = MakeLabel(this, QStringLiteral("分"), {384, 176, 16, 16}, FontId::Unit);
    Label7->hide();
    Label8 = MakeLabel(this, QString::fromUtf8(RightsNotice), {112, 424, 288, 12}, FontId::Window);

    cmbSeikatu = MakeList(this, ChoiceLists::LifeSupportBands, {184, 136, 217, 24});
    cmbSeikatu->hide();

    // The result strip: a teal band with a 5-pixel edge above and below.
    Panel1 = MakePanel(this, {0, 10, 417, 59}, WindowLook::StripFrame);
    Panel2 = MakePanel(Panel1, {0, 5, 425, 49}, WindowLook::Teal);
    Label9 = MakeLabel(Panel2, QStringLiteral("単位数"), {344, 6, 42, 13}, FontId::StripCaption);
    txtCode = new TLabeledEdit(QStringLiteral("サービスコード"), {86, 13}, Panel2);
    txtCode->Place(16, 21, 81, 20);
    txtName = new TLabeledEdit(QStringLiteral("サービス名称"), {80, 13}, Panel2);
    txtName->Place(112, 21, 217, 20);
    for (TLabeledEdit* field : {txtCode, txtName}) {
        MakeResultField(field);
        WindowLook::ApplyFont(field->EditLabel(), FontId::StripCaption);
    }
    txtTanka = new TEditEx(Panel2);
    txtTanka->setGeometry(344, 21, 65, 20);
    MakeResultField(txtTanka);
    txtTanka->SetAlignment(TAlignment::taRightJustify);

    cmbService = MakeList(this, ChoiceLists::ServiceKinds, {184, 96, 217, 24});
    cmbShintai = MakeList(this, ChoiceLists::BodyCareBands, {184, 136, 217, 24});
    cmbShintai->hide();

    Panel3 = MakePanel(this, {0, 264, 417, 145}, WindowLook::WindowBackground);
    Label4 = MakeLabel(Panel3, QStringLiteral("事業所加算："), {16, 120, 102, 20}, FontId::Caption);
    Label5 = MakeLabel(Panel3, QStringLiteral("時間帯加算："), {16, 72, 102, 20}, FontId::Caption);
    chk3kyuu = MakeTick(Panel3, ChoiceLists::Grade3CarerCaption, {16, 32, 257, 17});
    chk2ninn = MakeTick(Panel3, ChoiceLists::TwoCarersCaption, {16, 0, 257, 17});
    cmbTimeKasan = MakeList(Panel3, ChoiceLists::TimeOfDayAdditions, {184, 72, 217, 24});
    cmbJigyouKasan = MakeList(Panel3, ChoiceLists::EstablishmentAdditions, {184, 120, 217, 24});

    chkSeikatu = MakeTick(this, ChoiceLists::ContinueLifeSupportCaption, {16, 208, 369, 17});
    chkSeikatu->hide();
    cmbServiceTime = MakeList(this, {184, 240, 217, 24});
    cmbServiceTime->hide();

    txtmail = new TEditEx(this);
    txtmail->setGeometry(224, 440, 177, 15);
    txtmail->setFrame(false);
    txtmail->setReadOnly(true);
    Paint(txtmail, QPalette::Base, WindowLook::WindowBackground);
    txtmail->SetText(QStringLiteral("mailto:") + QStringLiteral(IPPATSUMARU_CONTACT_EMAIL));
    txtmail->SetAlignment(TAlignment::taRightJustify);

    Edit1 = new TEditEx(this);
    Edit1->setGeometry(328, 171, 57, 28);
    WindowLook::ApplyFont(Edit1, FontId::Minutes);
    Paint(Edit1, QPalette::Base, WindowLook::ListBackground);
    Edit1->setMaxLength(3);
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->SetAlignment(TAlignment::taRightJustify);
    Edit1->hide();

    for (TEditEx* box : {txtTanka, txtmail, Edit1}) box->Loaded();

    for (QWidget* parent : {static_cast<QWidget*>(this), Panel2, Panel3}) LowerGraphicControls(parent);
}

void TForm1::ConnectEvents()
{
    // A list's change event is the user's choice of an item, also of the same
    // item again; selections set from code raise nothing.
    connect(cmbService, &QComboBox::activated, this, &TForm1::cmbServiceChange);
    connect(cmbShintai, &QComboBox::activated, this, &TForm1::cmbShintaiChange);
    connect(cmbSeikatu, &QComboBox::activated, this, &TForm1::cmbSeikatuChange);
    // The continuation rule runs on every change of the tick, from code too,
    // before the change returns.
    connect(chkSeikatu, &QCheckBox::toggled, this, &TForm1::chkSeikatuClick);
    connect(btnSerch, &QAbstractButton::clicked, this, &TForm1::btnSerchClick);
    connect(btnClose, &QAbstractButton::clicked, this, &TForm1::btnCloseClick);
}

void TForm1::SetTabOrder()
{
    QWidget* const order[] = {cmbService, txtCode,      txtName,        txtTanka,   cmbShintai,     cmbSeikatu, chk3kyuu,
                              chk2ninn,   cmbTimeKasan, cmbJigyouKasan, chkSeikatu, cmbServiceTime, txtmail,    Edit1};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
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
        const QRect screen = (this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen())->geometry();
        const int outerWidth = WindowLook::ClientWidth + 2 * WindowLook::FrameWidth;
        move(screen.x() + (screen.width() - outerWidth) / 2, screen.y() + (screen.height() - height_) / 2);
    }
    QWidget::setVisible(visible);
}

void TForm1::ShowWarning(const QString& text)
{
    const QRect frame = frameGeometry();
    const QPoint topLeft(frame.left() + frame.width() / 2 - 50, frame.top() + frame.height() / 2 - 50);
    WarningDialog::Show(this, text, topLeft);
}

TSearchConditions TForm1::ReadConditions() const
{
    TSearchConditions c;
    c.ServiceKind = cmbService->currentIndex();
    c.BodyCareBand = cmbShintai->currentIndex();
    c.BodyCareMinutes = Edit1->Text().toStdString();
    c.LifeSupportBand = cmbSeikatu->currentIndex();
    c.ContinueLifeSupport = chkSeikatu->isChecked();
    c.TotalTimeOption = cmbServiceTime->currentIndex();
    c.TwoCarers = chk2ninn->isChecked();
    c.Grade3Carer = chk3kyuu->isChecked();
    c.TimeOfDayAddition = cmbTimeKasan->currentIndex();
    c.EstablishmentAddition = cmbJigyouKasan->currentIndex();
    return c;
}

void TForm1::btnSerchClick()
{
    const TSearchOutcome outcome = SearchServiceCode(ReadConditions());
    if (const auto* warning = std::get_if<TSearchWarning>(&outcome)) {
        ShowWarning(WindowLook::DisplayText(warning->MessageText.c_str()));
        if (warning->ClearContinuation) chkSeikatu->setChecked(false);
        return;
    }
    const auto& result = std::get<TSearchResult>(outcome);
    txtCode->setText(QString::fromStdString(result.CodeText));
    txtName->setText(QString::fromStdString(result.ServiceName));
    txtTanka->SetText(QString::fromStdString(
        FormatUnitCount(result.UnitCount, QLocale::system().groupSeparator().toStdString())));
}

void TForm1::btnCloseClick()
{
    close();
}
