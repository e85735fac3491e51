/*
 * Exercises the main window from the keyboard: the tab order, a whole search without the mouse,
 * where the focus goes when controls come and go, the edit menus, and what accessibility tools and
 * the painted lists, fields and tick boxes show. Keys go to whichever control holds the focus, so
 * each test depends on where its earlier steps left it. The FormTest fixture supplies a fresh,
 * active window and records warnings, which lets a test tell a refused search from one that never
 * ran. The tab order is checked twice, by walking the window and by asking the form model, and
 * both must agree.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "FormDriver.h"
#include "form/FormFocus.h"
#include "window/WindowLook.h"

namespace {

// Adds focus-driven key presses to FormTest. Its helpers are public because the lambdas in the
// parameter tables call them from outside the class.
class KeyboardTest : public FormTest {
public:
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The target is looked up anew at each press, so a key that moves the focus also redirects
        // the next one. A failed assertion leaves Press alone; the calling test carries on.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no control has the focus";
        QTest::keyClick(target, key, modifiers);
    }

    std::string FocusName() const
    {
        // Controls are identified by object name, which has to match the names the form model
        // uses. The word none stands for no focus, so a comparison fails cleanly instead of
        // reading a null pointer.
        QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName().toStdString() : "none";
    }

    // One round of Tab from the kind list back to it.
    std::vector<std::string> TabRound()
    {
        std::vector<std::string> names;
        form->cmbService->setFocus();
        // The name is recorded before Tab is pressed, so the kind list appears once, at the front.
        // The limit of 30 ends the walk if the focus never comes back; the overlong list then
        // fails the comparison.
        for (int i = 0; i < 30; ++i) {
            names.push_back(FocusName());
            Press(Qt::Key_Tab);
            if (FocusName() == "cmbService") break;
        }
        return names;
    }
};

using Names = std::vector<std::string>;

// One form state and its expected tab stops. The actions are a plain function pointer, so the
// lambdas cannot capture anything and get the running test as their argument.
struct TabCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    void (*actions)(KeyboardTest&);
    Names between;  // after the kind list and the result strip
};

class TabOrder : public KeyboardTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrder, ReachesExactlyTheControlsOnScreenInTheWindowsOrder)
{
    // An assertion that fails inside a helper returns from that helper only. This wrapper stops
    // the test as well, so a state that was not reached is not compared.
    ASSERT_NO_FATAL_FAILURE(GetParam().actions(*this));
    Names expected = {"cmbService", "txtCode", "txtName", "txtTanka"};
    expected.insert(expected.end(), GetParam().between.begin(), GetParam().between.end());
    EXPECT_EQ(TabRound(), expected);
    Names fromModel;
    // The model's order is computed for the state the actions have just produced, so a control
    // shown by the window but unknown to the model, or the reverse, breaks one of the two
    // comparisons.
    for (const form::ControlId id : form::TabOrder(form->Model().State()))
        fromModel.emplace_back(form::Control(id).name);
    EXPECT_EQ(fromModel, expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, TabOrder,
    ::testing::Values(TabCase{"start", [](KeyboardTest&) {}, {"txtmail"}},
                      TabCase{"body_care", [](KeyboardTest& test) { test.ChooseKind(0); }, {"cmbShintai", "txtmail"}},
                      TabCase{
                          "life_support", [](KeyboardTest& test) { test.ChooseKind(1); }, {"cmbSeikatu", "txtmail"}},
                      TabCase{"hospital_ride",
                              [](KeyboardTest& test) { test.ChooseKind(2); },
                              {"chk3kyuu", "cmbTimeKasan", "cmbJigyouKasan", "txtmail"}},
                      TabCase{"band_8_with_continuation",
                              [](KeyboardTest& test) {
                                  // The order matters: Choose asserts that its list is on screen,
                                  // and the band list is not there until a kind has been chosen.
                                  test.ChooseKind(0), test.ChooseBand(8), test.TypeMinutes("300");
                                  KeyboardTest::Click(test.form->chkSeikatu);
                              },
                              {"cmbShintai", "chk3kyuu", "chk2ninn", "cmbTimeKasan", "cmbJigyouKasan", "chkSeikatu",
                               "cmbServiceTime", "txtmail", "Edit1"}}),
    [](const auto& c) { return std::string(c.param.label); });

// The expected focus is asserted before the keys that depend on it, so a changed tab order stops
// the test there instead of sending keys to the wrong control.
TEST_F(KeyboardTest, OneSearchWithTheKeyboardOnly)
{
    ASSERT_EQ(FocusName(), "cmbService");
    Press(Qt::Key_Down);  // イ．身体介護が中心
    EXPECT_EQ(form->Height(), 280);
    // Four Tabs pass the three result fields, txtCode, txtName and txtTanka, and land on the band
    // list.
    for (int i = 0; i < 4; ++i) Press(Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "cmbShintai");
    // The band list starts with nothing chosen, index -1, so three presses go through 0 and 1 to
    // 2.
    for (int i = 0; i < 3; ++i) Press(Qt::Key_Down);  // １時間以上１時間半未満
    EXPECT_EQ(form->cmbShintai->currentIndex(), 2);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "chk2ninn");
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "cmbTimeKasan");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);  // 夜間早朝の場合
    Press(Qt::Key_Return);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Shown().code, "111322");
    EXPECT_EQ(Shown().name, "身体介護3･2人･夜朝");
    EXPECT_EQ(Shown().units, "1,460");

    // F5 searches too, from any control; Enter from the minutes box and a tick box.
    Press(Qt::Key_Up);
    // Up has moved the time list back one item, so the last digit of the code drops from 2 to 1. A
    // search that did not run would leave 111322 standing.
    Press(Qt::Key_F5);
    EXPECT_EQ(Shown().code, "111321");
}

TEST_F(KeyboardTest, EnterSearchesFromTheMinutesBoxAndATickBox)
{
    ChooseKind(0);
    ChooseBand(8);
    TypeMinutes("270");
    // TypeMinutes leaves the focus in the minutes box, so this Enter is pressed there.
    Press(Qt::Key_Return);
    EXPECT_EQ(Shown().units, "1,165");
    form->chk3kyuu->setFocus();
    Press(Qt::Key_Space);
    // Key_Enter is the keypad's key and Key_Return the main one; the two presses in this test
    // cover both.
    Press(Qt::Key_Enter);
    EXPECT_EQ(Shown().name, "身体介護9･3級");
}

// A band is chosen first so that there is an old choice to clear. The kind then changes by arrow
// keys, passing through item 1 on its way to item 2.
TEST_F(KeyboardTest, TheHospitalRideNeverReachesTheCoveredBandList)
{
    ChooseKind(0);
    ChooseBand(3);
    form->cmbService->setFocus();
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);  // ハ．通院等乗降介助
    ASSERT_EQ(form->cmbService->currentIndex(), 2);
    // One round in this state has eight stops, so 20 Tabs go round twice and a little more.
    for (int i = 0; i < 20; ++i) {
        Press(Qt::Key_Tab);
        EXPECT_NE(FocusName(), "cmbShintai");
        EXPECT_NE(FocusName(), "cmbSeikatu");
        // Down is pressed in each list that takes the focus, so a hidden list reached by mistake
        // would also have its choice changed.
        if (qobject_cast<QComboBox*>(QApplication::focusWidget()) != nullptr) Press(Qt::Key_Down);
    }
    EXPECT_EQ(form->Height(), 388);
    // The band chosen before the switch, 3, is gone and not merely hidden.
    EXPECT_EQ(form->cmbShintai->currentIndex(), -1);
    EXPECT_TRUE(form->chkSeikatu->isHidden());
}

TEST_F(KeyboardTest, FocusStepsBackWhenItsControlIsHidden)
{
    ChooseKind(0);
    ChooseBand(8);
    TypeMinutes("300");
    Click(form->chkSeikatu);
    Choose(form->cmbServiceTime, 0);
    TypeMinutes("200");
    // Typing moved the focus to the minutes box. It goes back to the list here because the test
    // needs the focused control to be the one that disappears.
    form->cmbServiceTime->setFocus();
    Press(Qt::Key_Return);  // too few minutes: the list goes
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(form->cmbServiceTime->isHidden());
    // chkSeikatu comes just before the list in the tab order and txtmail just after it, so the
    // focus has to move backwards.
    EXPECT_EQ(FocusName(), "chkSeikatu");
    EXPECT_FALSE(form->txtmail->hasSelectedText());
}

// The parameter picks the opening key: true for Alt+Down, false for F4.
class OpenList : public KeyboardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OpenList, KeepsEnterForPickingAndDoesNotSearch)
{
    const bool altDown = GetParam();
    Press(altDown ? Qt::Key_Down : Qt::Key_F4, altDown ? Qt::AltModifier : Qt::NoModifier);
    QAbstractItemView* popup = form->cmbService->view();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    // The row is read back instead of assumed, so the test does not depend on where the highlight
    // starts when the list opens.
    const int picked = popup->currentIndex().row();
    ASSERT_GE(picked, 0);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(form->cmbService->currentIndex(), picked);
    EXPECT_EQ(form->Height(), picked == 2 ? 388 : 280) << "the kind rule ran";
    EXPECT_TRUE(warnings.empty()) << "no search: it would have warned";
}

INSTANTIATE_TEST_SUITE_P(OpenedBy, OpenList, ::testing::Values(true, false),
                         [](const auto& opener) { return opener.param ? "AltDown" : "F4"; });

// Escape is tried from a list and from a read-only field, since each kind of control handles keys
// in its own way.
TEST_F(KeyboardTest, EscapeDoesNotCloseTheWindow)
{
    Press(Qt::Key_Escape);
    form->txtCode->setFocus();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KeyboardTest, ButtonsNameTheirKeys)
{
    EXPECT_EQ(form->btnSerch->toolTip(), "コード検索（Enter キー、F5 キー）");
    EXPECT_EQ(form->btnClose->toolTip(), "画面を閉じる（Alt+F4 キー）");
    // Without a focus policy the button is no tab stop, and clicking it leaves the focus where it
    // was. The keyboard way in is the key its tool tip names.
    EXPECT_EQ(form->btnSerch->focusPolicy(), Qt::NoFocus);
}

TEST_F(KeyboardTest, EveryControlHasAJapaneseAccessibleName)
{
    const std::pair<QWidget*, const char*> names[] = {
        {form->cmbService, "サービス内容"},
        {form->cmbShintai, "身体介護中心時間"},
        {form->cmbSeikatu, "サービス提供時間"},
        {form->Edit1, "4時間以上サービスの身体介護中心提供時間（分）"},
        {form->chkSeikatu, "引き続き生活援助が中心である場合"},
        {form->cmbServiceTime, "サービス提供全体時間"},
        {form->chk2ninn, "２人の介護員等の場合"},
        {form->chk3kyuu, "３級介護訪問員の場合"},
        {form->cmbTimeKasan, "時間帯加算"},
        {form->cmbJigyouKasan, "事業所加算"},
        {form->txtCode, "サービスコード"},
        {form->txtName, "サービス名称"},
        {form->txtTanka, "単位数"},
        {form->txtmail, "連絡先メールアドレス"},
        {form->btnSerch, "コード検索"},
        {form->btnClose, "画面を閉じる"},
    };
    for (const auto& [widget, name] : names) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name)) << widget->objectName().toStdString();
    }
    // A real search fills the result fields, so the accessible values are checked against shown
    // results and not against empty boxes.
    ChooseKind(0);
    ChooseBand(2);
    Search();
    const std::pair<QWidget*, const char*> values[] = {
        {form->txtCode, "111311"}, {form->txtName, "身体介護3"}, {form->txtTanka, "584"}};
    for (const auto& [widget, value] : values) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Value), QString::fromUtf8(value));
    }
}

TEST_F(KeyboardTest, ListsAreWhiteWithRowsOf18Pixels)
{
    // The band list is on screen only once a kind that uses it is chosen.
    ChooseKind(0);
    for (QComboBox* list : {form->cmbService, form->cmbShintai}) {
        // The row height is measured on the open list, after the view has been laid out.
        list->showPopup();
        QAbstractItemView* view = list->view();
        EXPECT_EQ(view->visualRect(list->model()->index(0, 0)).height(), WindowLook::ListItemHeight);
        EXPECT_EQ(view->palette().color(QPalette::Base), QColor(Qt::white));
        list->hidePopup();
        // The closed list without the focus (with it, its item shows in the
        // selection colours), away from its text and arrow.
        form->txtCode->setFocus();
        const QImage closed = list->grab().toImage();
        EXPECT_EQ(QColor(closed.pixel(closed.width() - 40, 3)), QColor(Qt::white)) << list->objectName().toStdString();
    }
}

TEST_F(KeyboardTest, TheTickMarkKeepsTheSystemColourAndOnlyTheCaptionIsTeal)
{
    ChooseKind(0);
    ChooseBand(0);
    Click(form->chk2ninn);
    ASSERT_TRUE(form->chk2ninn->isChecked());
    const QImage image = form->chk2ninn->grab().toImage();
    const QColor teal(0x00, 0x80, 0x80);
    int tealInBox = 0, tealInCaption = 0, darkInBox = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            // Smoothed text edges blend with the background, so each channel may differ from teal
            // by up to 39: red up to 39, green and blue from 89 to 167.
            const bool isTeal = std::abs(c.red() - teal.red()) < 40 && std::abs(c.green() - teal.green()) < 40 &&
                                std::abs(c.blue() - teal.blue()) < 40 && c.green() > 60;
            // The first 16 columns are taken as the box and the rest as the caption.
            if (x < 16) {
                tealInBox += isTeal ? 1 : 0;
                // Teal itself has a lightness of 64, below the limit of 80, so it must be excluded
                // or a teal tick mark would count as a dark one.
                darkInBox += c.lightness() < 80 && !isTeal ? 1 : 0;
            } else {
                tealInCaption += isTeal ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(tealInBox, 0) << "the tick mark is not drawn in the caption's teal";
    EXPECT_GT(darkInBox, 0) << "a tick mark is drawn";
    EXPECT_GT(tealInCaption, 20);
}

TEST_F(KeyboardTest, ReadOnlyFieldsShowTheirFocus)
{
    // With keys only: an open list's popup would take the activation away.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);  // a warning: a result is needed below
    // From item 0, two presses reach item 2.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);  // the hospital ride, which searches with nothing more
    Press(Qt::Key_Return);
    ASSERT_EQ(Shown().code, "118111");
    for (QLineEdit* field : {static_cast<QLineEdit*>(form->txtCode), static_cast<QLineEdit*>(form->txtName),
                             static_cast<QLineEdit*>(form->txtTanka)}) {
        // The fields are listed in tab order and the focus starts on the kind list, so each
        // picture is taken just before the Tab that brings the focus to that field.
        const QImage before = field->grab().toImage();
        Press(Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
        EXPECT_NE(before, field->grab().toImage()) << "a focus frame shows on " << field->objectName().toStdString();
    }
}

TEST_F(KeyboardTest, EditMenusAreJapaneseAndAdvertiseNoRefusedShortcuts)
{
    const auto texts = [](TEditEx* box) {
        // The caller owns the menu it gets; the smart pointer deletes it once the texts are
        // copied.
        std::unique_ptr<QMenu> menu(box->CreateContextMenu());
        QStringList out;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator()) out << a->text();
        }
        return out;
    };
    const QStringList readOnly = texts(form->txtTanka);
    // A read-only field must offer exactly these two entries, while the minutes box is only
    // checked for containing its six.
    EXPECT_EQ(readOnly, (QStringList{"コピー(&C)", "すべてを選択"}));
    const QStringList minutes = texts(form->Edit1);
    for (const char* action : {"元に戻す(&U)", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "削除", "すべてを選択"})
        EXPECT_TRUE(minutes.contains(QString::fromUtf8(action))) << action;
    // Qt writes a shortcut into an action's text after a tab character, so a tab here would
    // advertise a key that the box ignores.
    for (const QString& text : minutes) EXPECT_FALSE(text.contains(u'\t')) << text.toStdString();
}

// The result fields' menu from the keyboard with Shift+F10, as on Windows
// (Qt opens it for the menu key itself).
TEST_F(KeyboardTest, ShiftF10OpensTheResultFieldsMenu)
{
    for (QLineEdit* field : {static_cast<QLineEdit*>(form->txtCode), static_cast<QLineEdit*>(form->txtTanka)}) {
        // A shortcut waits for its window to be the active one again.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        field->setFocus();
        bool opened = false;
        // Queued before the key press, because a menu that runs its own event loop would hold
        // keyClick until it closes. The timer fires inside that loop, inspects the menu and closes
        // it.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            opened = menu != nullptr;
            if (menu != nullptr) {
                // Separators count here too. A read-only field's edit menu names just two entries,
                // so more than four points to a different menu.
                EXPECT_GT(menu->actions().size(), 4) << "the window's own items";
                menu->close();
            }
        });
        QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
        // Gives the timer time to fire even if keyClick returned at once; its lambda refers to the
        // local flag, which must still exist then.
        QTest::qWait(50);
        EXPECT_TRUE(opened) << field->objectName().toStdString();
    }
}

}  // namespace
