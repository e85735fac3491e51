// The rules that show, hide and move controls and reset dependent choices as
// the user chooses. Each is a fixed sequence of steps: un-ticking the
// continuation box runs its rule at once, in the middle of the rule that
// un-ticks it, and later steps build on what that nested run left.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>

#include "catalogue/BaseUnits.h"
#include "numericedit/TEditEx.h"
#include "search/ServiceCodeSearch.h"
#include "search/TotalTimeOptions.h"
#include "search/WholeNumber.h"
#include "window/TForm1.h"
#include "window/TPictureButton.h"
#include "window/WindowLook.h"

namespace {

// The service list's index is compared directly with these numbers, so its items must stand in the
// order of TServiceKind.
constexpr int BodyCare = static_cast<int>(TServiceKind::skBodyCare);
constexpr int LifeSupport = static_cast<int>(TServiceKind::skLifeSupport);
constexpr int HospitalRide = static_cast<int>(TServiceKind::skHospitalRide);
// Index in cmbShintai of the band whose minutes are typed into Edit1.
constexpr int LongBand = ChoiceLists::BodyCareBandFromMinutes;

const char* const TotalTimeCaption = "サービス提供\r\n全体時間：";
const char* const BodyCareBandCaption = "身体介護中心時間：";
const char* const LifeSupportBandCaption = "サービス提供時間：";
const char* const MinutesNotANumber = "4時間以上サービスの身体介護中心提供時間に、\r\n数値を入力してください。";

void SetTop(QWidget* widget, int top) { widget->move(widget->x(), top); }

void ReplaceItems(QComboBox* list, const std::vector<std::string>& texts)
{
    list->clear();
    for (const std::string& text : texts) list->addItem(QString::fromStdString(text));
    // Qt selects the first item added to an empty list, so the index has to be cleared after the
    // filling, not before.
    list->setCurrentIndex(-1);  // nothing chosen after a rebuild
}

}  // namespace

void TForm1::MoveButtons(int top)
{
    SetTop(btnSerch, top);
    SetTop(btnClose, top);
}

// The rules pass a mail top 12 pixels below the label's, as in 180 and 192.
void TForm1::MoveFooter(int labelTop, int mailTop)
{
    SetTop(Label8, labelTop);
    SetTop(txtmail, mailTop);
}

void TForm1::FormShow()
{
    SetHeight(240);
    MoveButtons(140);
    MoveFooter(180, 192);
    Label6->setText(WindowLook::DisplayText(TotalTimeCaption));
}

// Clears every dependent choice, then shows the row that belongs to the service. The lists are
// cleared before the ticks, so a rule run by un-ticking already finds no band chosen, and the
// layout it leaves is replaced below. With no service only the height is set.
void TForm1::cmbServiceChange()
{
    const int k = cmbService->currentIndex();

    for (QComboBox* list : {cmbSeikatu, cmbShintai, cmbServiceTime, cmbJigyouKasan, cmbTimeKasan})
        list->setCurrentIndex(-1);
    for (QCheckBox* tick : {chkSeikatu, chk2ninn, chk3kyuu}) tick->setChecked(false);

    if (k == -1) {
        SetHeight(240);
        return;
    }

    if (k == BodyCare || k == LifeSupport) {
        SetHeight(280);
        MoveFooter(220, 232);
        Label2->setText(QString::fromUtf8(k == BodyCare ? BodyCareBandCaption : LifeSupportBandCaption));
        Label2->show();
        cmbShintai->setVisible(k == BodyCare);
        cmbSeikatu->setVisible(k == LifeSupport);
        // For body care the panel is shown at 286, below the 280 the window is high, and comes
        // into view once cmbShintaiChange moves it up. For life support it waits hidden at 182
        // until cmbSeikatuChange shows it.
        SetTop(Panel3, k == BodyCare ? 286 : 182);
        Panel3->setVisible(k == BodyCare);
        chk2ninn->show();
    } else if (k == HospitalRide) {
        // The band row keeps its state; the panel covers it.
        SetTop(Panel3, 120);
        Panel3->show();
        chk2ninn->hide();
        SetHeight(388);
        MoveFooter(328, 340);
    }

    // The casts give the list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Label7),
                       static_cast<QWidget*>(chkSeikatu), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(cmbServiceTime)})
        w->hide();
    MoveButtons(k == HospitalRide ? 285 : 180);
}

// The layout is set even when the band was cleared, and only the resets are skipped then. Its
// numbers equal those of the un-ticked branches in chkSeikatuClick (panel 240, buttons 400, height
// 500 for the long band; 208, 370, 480 otherwise), so a nested run at the un-ticking leaves the
// same picture. Change both together.
void TForm1::cmbShintaiChange()
{
    const int b = cmbShintai->currentIndex();

    const bool longBand = b == LongBand;
    Label3->setVisible(longBand);
    Edit1->setVisible(longBand);
    // Minutes typed for an earlier choice must not count for the new band.
    Edit1->SetText(QString());
    Label7->setVisible(longBand);
    SetTop(Panel3, longBand ? 240 : 208);
    MoveButtons(longBand ? 400 : 370);
    SetTop(chkSeikatu, longBand ? 208 : 178);
    SetHeight(longBand ? 500 : 480);
    MoveFooter(longBand ? 440 : 420, longBand ? 452 : 432);
    if (b == -1) return;

    for (QComboBox* list : {cmbServiceTime, cmbJigyouKasan, cmbTimeKasan}) list->setCurrentIndex(-1);
    for (QCheckBox* tick : {chkSeikatu, chk2ninn, chk3kyuu}) tick->setChecked(false);
    chkSeikatu->show();
}

// Opens the panel at the place cmbServiceChange gave it. A cleared list changes nothing.
void TForm1::cmbSeikatuChange()
{
    if (cmbSeikatu->currentIndex() == -1) return;
    SetHeight(460);
    Panel3->show();
    MoveFooter(400, 412);
    MoveButtons(345);
}

void TForm1::chkSeikatuClick()
{
    const int b = cmbShintai->currentIndex();

    // Stage 1: accept or refuse the tick. Refusing un-ticks the box, which
    // runs this rule again, nested, in its un-ticked form.
    if (chkSeikatu->isChecked()) {
        // A number below the minimum is refused in every band, but text that is no number only in
        // the long band, where the minutes are needed.
        const auto minutes = ParseInteger(Edit1->Text().toStdString());
        if (minutes) {
            if (*minutes >= UnitConstants::LongCareMinimumMinutes) {
                Label6->show();
                cmbServiceTime->show();
            } else {
                ShowWarning(WindowLook::DisplayText(SearchWarnings::TooFewMinutes));
                chkSeikatu->setChecked(false);
            }
        } else if (b == LongBand) {
            ShowWarning(WindowLook::DisplayText(MinutesNotANumber));
            chkSeikatu->setChecked(false);
        } else {
            Label6->show();
            cmbServiceTime->show();
        }
    } else {
        Label6->hide();
        cmbServiceTime->hide();
    }

    // Stage 2: the list's items and the layout, from the tick as it is now.
    if (chkSeikatu->isChecked()) {
        const QString decimalSeparator = QLocale::system().decimalPoint();
        if (b == -1) {
            cmbServiceTime->clear();
        } else if (b != LongBand) {
            ReplaceItems(cmbServiceTime, BuildTotalTimeOptions(b, 0, decimalSeparator.toStdString()));
            // The total time row takes 210, so the panel goes down from 208 to 256 and the buttons
            // from 370 to 420.
            SetTop(Panel3, 256);
            MoveButtons(420);
            SetTop(cmbServiceTime, 210);
            SetTop(Label6, 210);
            SetHeight(520);
            MoveFooter(460, 472);
        } else {
            SetTop(cmbServiceTime, 240);
            SetTop(Label6, 240);
            // In this band a tick lasts only if the minutes were read and reached the minimum, so
            // the fallback 0 is not used.
            const std::int32_t minutes = ParseInteger(Edit1->Text().toStdString()).value_or(0);
            ReplaceItems(cmbServiceTime, BuildTotalTimeOptions(b, minutes, decimalSeparator.toStdString()));
            SetTop(Panel3, 286);
            MoveButtons(450);
            SetHeight(550);
            MoveFooter(490, 502);
        }
    } else if (b == LongBand) {
        SetTop(Panel3, 240);
        MoveButtons(400);
        SetHeight(500);
        MoveFooter(440, 452);
    } else {
        SetTop(Panel3, 208);
        MoveButtons(370);
        SetHeight(480);
        MoveFooter(420, 432);
    }
}
