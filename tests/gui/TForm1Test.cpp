/*
 * Drives the real window through the FormTest fixture and checks what a user meets: start-up size
 * and focus, control positions, captions, colours, fonts, search results, warnings and closing.
 * Tests choose items and press the search button through the fixture's helpers, then read the
 * result fields with Shown and the warnings raised so far from the fixture's list. Recorded
 * warnings do not block, so most tests run straight through. The real dialog and the application's
 * event loop do block, and the tests that enter them queue their input on a timer beforehand. Font
 * substitutions are installed once, ahead of the first test.
 */
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <map>

#include "FormDriver.h"
#include "window/WindowLook.h"

namespace {

// googletest calls SetUp once, before the first test runs, so the families that ColoursAndFonts
// resolves are already substituted when a form asks for its fonts.
class FontEnvironment : public ::testing::Environment {
public:
    void SetUp() override { WindowLook::InstallFontSubstitutions(); }
};
// Registration happens during static initialisation, early enough for RUN_ALL_TESTS to see it.
// googletest takes ownership of the environment and deletes it, so the pointer must not be freed
// here; the variable exists to make the call run.
const auto* const fontEnvironment = ::testing::AddGlobalTestEnvironment(new FontEnvironment);

TEST_F(FormTest, StartsCentredShortAndFocusedOnTheKindList)
{
    EXPECT_EQ(form->windowTitle(), "サービスコード一発丸《訪問介護編》");
    EXPECT_EQ(form->Height(), 240);
    EXPECT_EQ(form->width(), 417);
    // Height() counts the window frame while Qt's height() covers the client area alone, so the
    // two differ by FrameAllowance.
    EXPECT_EQ(form->height(), 240 - WindowLook::FrameAllowance);
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the frame cannot resize it";
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(QApplication::focusWidget(), form->cmbService);

    const QRect screen = form->screen()->geometry();
    EXPECT_NEAR(form->frameGeometry().center().x(), screen.center().x(), 4);
    // The vertical centre is worked out from the outer Height(), 240 / 2 = 120 below the frame's
    // top, and may miss the screen's centre by up to 4 pixels.
    EXPECT_NEAR(form->frameGeometry().top() + form->Height() / 2, screen.center().y(), 4);

    // An index of -1 means nothing chosen, which is not the same as index 0. Qt selects the first
    // item by itself when an empty list is filled, so a filled list shows -1 only if its selection
    // was cleared.
    for (QComboBox* list : {form->cmbService, form->cmbShintai, form->cmbSeikatu, form->cmbServiceTime,
                            form->cmbTimeKasan, form->cmbJigyouKasan})
        EXPECT_EQ(list->currentIndex(), -1);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one from differing field classes.
    for (QLineEdit* field : {static_cast<QLineEdit*>(form->txtCode), static_cast<QLineEdit*>(form->txtName),
                             static_cast<QLineEdit*>(form->txtTanka), static_cast<QLineEdit*>(form->Edit1)})
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(form->txtmail->text().startsWith("mailto:"));
}

// One expected control. The parent is a name, looked up in a map inside the test, and the geometry
// is relative to that parent rather than to the form.
struct Placement {
    const char* name;
    QWidget* widget;
    const char* parent;
    QRect geometry;  // at start, after the show rule
    bool hidden;
};

TEST_F(FormTest, EveryControlAtItsPlaceOnItsParent)
{
    // Positions add up through the parents: txtCode at y 21 in Panel2, which is at 5 in Panel1,
    // which is at 10 on the form, appears at y 36. Panel3 is not hidden at the start, but its top
    // of 264 lies below the 240 high window, so it is out of view all the same. cmbSeikatu and
    // cmbShintai share one place, so at most one of them should be shown at a time.
    const Placement placements[] = {
        {"Label1", form->Label1, "form", {16, 96, 170, 20}, false},
        {"Label2", form->Label2, "form", {16, 136, 153, 20}, true},
        {"Label3", form->Label3, "form", {16, 176, 308, 17}, true},
        {"Label6", form->Label6, "form", {64, 240, 105, 34}, true},
        {"btnSerch", form->btnSerch, "form", {136, 140, 128, 29}, false},
        {"btnClose", form->btnClose, "form", {272, 140, 128, 29}, false},
        {"Label7", form->Label7, "form", {384, 176, 16, 16}, true},
        {"Label8", form->Label8, "form", {112, 180, 288, 12}, false},
        {"cmbSeikatu", form->cmbSeikatu, "form", {184, 136, 217, 24}, true},
        {"Panel1", form->Panel1, "form", {0, 10, 417, 59}, false},
        {"Panel2", form->Panel2, "Panel1", {0, 5, 425, 49}, false},
        {"Label9", form->Label9, "Panel2", {344, 6, 42, 13}, false},
        {"txtCode", form->txtCode, "Panel2", {16, 21, 81, 20}, false},
        {"txtName", form->txtName, "Panel2", {112, 21, 217, 20}, false},
        {"txtTanka", form->txtTanka, "Panel2", {344, 21, 65, 20}, false},
        {"cmbService", form->cmbService, "form", {184, 96, 217, 24}, false},
        {"cmbShintai", form->cmbShintai, "form", {184, 136, 217, 24}, true},
        {"Panel3", form->Panel3, "form", {0, 264, 417, 145}, false},
        {"Label4", form->Label4, "Panel3", {16, 120, 102, 20}, false},
        {"Label5", form->Label5, "Panel3", {16, 72, 102, 20}, false},
        {"chk3kyuu", form->chk3kyuu, "Panel3", {16, 32, 257, 17}, false},
        {"chk2ninn", form->chk2ninn, "Panel3", {16, 0, 257, 17}, false},
        {"cmbTimeKasan", form->cmbTimeKasan, "Panel3", {184, 72, 217, 24}, false},
        {"cmbJigyouKasan", form->cmbJigyouKasan, "Panel3", {184, 120, 217, 24}, false},
        {"chkSeikatu", form->chkSeikatu, "form", {16, 208, 369, 17}, true},
        {"cmbServiceTime", form->cmbServiceTime, "form", {184, 240, 217, 24}, true},
        {"txtmail", form->txtmail, "form", {224, 192, 177, 15}, false},
        {"Edit1", form->Edit1, "form", {328, 171, 57, 28}, true},
    };
    // Looked up with at(), which throws for a name that is not listed here, so a mistyped parent
    // in the table cannot pass unnoticed.
    const std::map<std::string, QWidget*> parents = {
        {"form", form.get()}, {"Panel1", form->Panel1}, {"Panel2", form->Panel2}, {"Panel3", form->Panel3}};
    for (const auto& p : placements) {
        // The checks below are shared by the whole table, so the trace is what tells which control
        // failed.
        SCOPED_TRACE(p.name);
        QWidget* widget = p.widget;
        EXPECT_EQ(widget->parentWidget(), parents.at(p.parent));
        EXPECT_EQ(widget->geometry(), p.geometry);
        // isHidden reports the control's own hidden flag. isVisible would also depend on its
        // ancestors and on the window being shown.
        EXPECT_EQ(widget->isHidden(), p.hidden);
    }
    // The captions of the labelled result fields sit 3 pixels above them.
    EXPECT_EQ(form->txtCode->EditLabel()->geometry(), QRect(16, 5, 86, 13));
    // The caption starts at 5 and is 13 high, so it ends at 18, leaving the 3 pixels above the
    // field's top of 21. Its left edge of 112 is the field's own.
    EXPECT_EQ(form->txtName->EditLabel()->geometry(), QRect(112, 5, 80, 13));
    EXPECT_EQ(form->txtCode->EditLabel()->text(), "サービスコード");
    EXPECT_EQ(form->txtName->EditLabel()->text(), "サービス名称");
}

TEST_F(FormTest, ListItemsAndCaptions)
{
    const auto items = [](QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(form->cmbService), QStringList({"イ．身体介護が中心", "ロ．生活援助が中心", "ハ．通院等乗降介助"}));
    // Nine items give indexes 0 to 8; the last one, index 8, is the band for which the minutes box
    // opens.
    EXPECT_EQ(items(form->cmbShintai).size(), 9);
    EXPECT_EQ(items(form->cmbShintai).last(), "４時間以上");
    EXPECT_EQ(items(form->cmbSeikatu), QStringList({"３０分以上１時間未満", "１時間以上"}));
    // The empty first item is a real choice at index 0, by which a user can take back an earlier
    // one. It differs from the -1 of the start.
    EXPECT_EQ(items(form->cmbTimeKasan), QStringList({"", "夜間早朝の場合", "深夜の場合"}));
    // The escapes are the single-character Roman numerals one to three, not runs of the Latin
    // letter I, which would look alike but compare unequal.
    EXPECT_EQ(items(form->cmbJigyouKasan),
              QStringList({"", "特定事業所加算\u2160", "特定事業所加算\u2161", "特定事業所加算\u2162"}));
    EXPECT_EQ(form->cmbServiceTime->count(), 0);
    EXPECT_EQ(form->chkSeikatu->text(), "引き続き生活援助が中心である場合チェック");
    EXPECT_EQ(form->chk2ninn->text(), "２人の介護員等の場合チェック");
    EXPECT_EQ(form->chk3kyuu->text(), "３級介護訪問員の場合チェック");
    EXPECT_EQ(form->Label6->text(), "サービス提供\n全体時間：");
    EXPECT_EQ(form->Label7->text(), "分");
}

TEST_F(FormTest, ColoursAndFonts)
{
    // Reads the palette the widget ends up with, including roles inherited from its parent. It
    // does not look at painted pixels.
    const auto colour = [](QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); };
    EXPECT_EQ(colour(form.get(), QPalette::Window), QColor("#FFFDAA"));
    EXPECT_EQ(colour(form->Panel1, QPalette::Window), QColor("#AEAE00"));
    EXPECT_EQ(colour(form->Panel2, QPalette::Window), QColor("#008080"));
    EXPECT_EQ(colour(form->Panel3, QPalette::Window), QColor("#FFFDAA"));
    for (QWidget* field : {static_cast<QWidget*>(form->txtCode), static_cast<QWidget*>(form->txtName),
                           static_cast<QWidget*>(form->txtTanka)}) {
        EXPECT_EQ(colour(field, QPalette::Base), QColor("#D0C99D"));
        EXPECT_EQ(colour(field, QPalette::Text), QColor("#000000"));
        EXPECT_TRUE(static_cast<QLineEdit*>(field)->isReadOnly());
    }
    EXPECT_EQ(colour(form->Label1, QPalette::WindowText), QColor("#008080"));
    EXPECT_EQ(colour(form->txtCode->EditLabel(), QPalette::WindowText), QColor("#FFFFFF"));
    EXPECT_EQ(colour(form->cmbService, QPalette::Base), QColor("#FFFFFF"));
    EXPECT_EQ(colour(form->Edit1, QPalette::Base), QColor("#FFFFFF"));

    // The expected family is the one found after substitution, not the name the form asks for.
    struct FontCase {
        QWidget* widget;
        const char* resolvedFamily;
        int pixels;
        bool bold;
    };
    const FontCase fonts[] = {
        {form.get(), "IPAPGothic", 12, false},   {form->Label8, "IPAPGothic", 12, false},
        {form->Label1, "VL Gothic", 16, true},   {form->chkSeikatu, "VL Gothic", 16, true},
        {form->Label3, "VL Gothic", 13, true},   {form->cmbService, "VL Gothic", 16, true},
        {form->Label7, "IPAPGothic", 16, false}, {form->Label9, "IPAPGothic", 13, true},
        {form->txtCode, "IPAPGothic", 16, true}, {form->Edit1, "VL PGothic", 16, true},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.widget->objectName().toStdString() + " " + f.resolvedFamily);
        // QFontInfo describes the font actually matched, whereas QFont would only repeat the
        // request. The check therefore depends on these families being installed on the machine
        // that runs the tests.
        const QFontInfo info(f.widget->font());
        EXPECT_EQ(info.family(), f.resolvedFamily);
        EXPECT_EQ(info.pixelSize(), f.pixels);
        EXPECT_EQ(info.bold(), f.bold);
    }
}

TEST_F(FormTest, PictureButtonsNeverTakeTheFocus)
{
    for (TPictureButton* button : {form->btnSerch, form->btnClose}) {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->Picture().size(), QSize(125, 25));
        // The band along the bottom and right is drawn transparent.
        const QImage picture = button->Picture().toImage();
        // In a picture of 125 by 25 the last row is 24 and the last column 124, so these two
        // pixels lie on the bottom and right edges.
        EXPECT_EQ(qAlpha(picture.pixel(0, 24)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(124, 10)), 0);
        EXPECT_EQ(picture.pixelColor(0, 0), QColor("#FFFFFF"));
    }
    EXPECT_EQ(form->btnSerch->Picture().toImage().pixelColor(5, 5), QColor("#008080"));
    EXPECT_EQ(form->btnClose->Picture().toImage().pixelColor(5, 5), QColor("#E17100"));

    QTest::mouseClick(form->btnSerch, Qt::LeftButton);  // a warning, recorded
    // The list has held the focus since the start, and a mouse click moves it only to a widget
    // whose policy accepts clicks.
    EXPECT_EQ(QApplication::focusWidget(), form->cmbService);
}

TEST_F(FormTest, SearchFillsTheStripAndALaterSearchReplacesIt)
{
    ChooseKind(0);
    ChooseBand(2);
    Click(form->chk2ninn);
    Choose(form->cmbTimeKasan, 1);
    Search();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Shown().code, "111322");
    EXPECT_EQ(Shown().name, "身体介護3･2人･夜朝");
    EXPECT_EQ(Shown().units, "1,460");
    EXPECT_EQ(form->txtTanka->Alignment(), TAlignment::taRightJustify);

    // A second search replaces all three fields.
    Choose(form->cmbTimeKasan, 0);
    // This second click clears the tick set before the first search. With the time list back on
    // its empty item, band 2 is left with the establishment item alone, hence 701 units in place
    // of 1,460.
    Click(form->chk2ninn);
    Choose(form->cmbJigyouKasan, 1);
    Search();
    EXPECT_EQ(Shown().code, "112097");
    EXPECT_EQ(Shown().name, "身体3･事Ⅰ");
    EXPECT_EQ(Shown().units, "701");

    // A failed search leaves them.
    ChooseKind(0);
    // The kind is chosen again but no band after it, which is enough to make this search fail.
    Search();
    // The list keeps growing within a test, so a size of one also shows that the second search
    // raised nothing.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Shown().code, "112097");
    EXPECT_EQ(Shown().name, "身体3･事Ⅰ");
    EXPECT_EQ(Shown().units, "701");
}

TEST_F(FormTest, NothingChosenShowsTheWarningBesideTheWindowCentre)
{
    // Taken before the search, because the expected position is derived from where the window
    // stands at that moment.
    const QRect frame = form->frameGeometry();
    Search();
    ASSERT_EQ(warnings.size(), 1u);
    const ShownWarning& w = warnings[0];
    EXPECT_EQ(w.caption, "警告");
    EXPECT_EQ(w.text, "サービスコードが取得出来ませんでした。\n検索条件を見直してください。");
    EXPECT_EQ(w.icon, QMessageBox::Warning);
    EXPECT_EQ(w.buttons, QStringList({"OK"}));
    EXPECT_TRUE(w.okIsDefaultAndEscape);
    // The corner lies 50 pixels left of and above the frame's centre. With a frame 417 wide
    // starting at x 300, integer division gives 300 + 208 - 50 = 458.
    EXPECT_EQ(w.topLeft, QPoint(frame.left() + frame.width() / 2 - 50, frame.top() + frame.height() / 2 - 50));
    EXPECT_TRUE(Shown().code.empty());
}

TEST_F(FormTest, WarningKeepsOnScreenWhenTheWindowIsOffTheLeftEdge)
{
    form->move(-400, 100);
    const QRect frame = form->frameGeometry();
    // Makes sure the usual rule really would go off screen here: with a left edge near -400 and
    // half a width of about 208, it gives roughly -242. Otherwise the check below would prove
    // nothing.
    ASSERT_LT(frame.left() + frame.width() / 2 - 50, 0);
    Search();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_GE(warnings[0].topLeft.x(), 0) << "screen-centred";
    // Only the horizontal position is corrected; the vertical one still follows the window.
    EXPECT_EQ(warnings[0].topLeft.y(), frame.top() + frame.height() / 2 - 50);
}

TEST_F(FormTest, WarningDialogClosesWithEnterAndEscape)
{
    // The real dialog, closed by a key press from inside its own modal loop.
    WarningDialog::SetObserver({});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        bool closedByKey = false;
        // Queued before Search because Search does not return while the dialog is open. The timer
        // fires inside the dialog's own event loop, and the captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // A failed ASSERT leaves only this lambda, so closedByKey stays false and the check
            // after Search fails too.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "警告");
            QTest::keyClick(dialog, key);
            closedByKey = true;
        });
        Search();
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(FormTest, CloseButtonEndsTheEventLoop)
{
    bool timedOut = false;
    // The click has to be queued, since exec blocks until something ends the loop.
    QTimer::singleShot(0, [&] { QTest::mouseClick(form->btnClose, Qt::LeftButton); });
    // Keeps the run from hanging if the button does not end the loop. quit also makes exec return
    // 0, so the flag is what tells a timeout from a proper close.
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QApplication::quit();
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
