// The code finder box over the Qt window, driven by the keyboard as a clerk
// with a bill drives it, and the result copied as one spreadsheet line.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "monthfile/MonthFile.h"

#include "FormDriver.h"

namespace {

// Helpers for boxes that run modal: the call that opens one comes back only after the box has
// closed, so the checks have to be queued before it. Type and Key look up the focused control at
// each call, because the focus moves between the box and the window and from button to button. The
// month file folder is shared by the tests of one process, so a test clears what it uses before it
// starts and after it ends.
class CodeFinderBoxTest : public FormTest {
public:
    // A folder of this run's own: the same tests run offscreen and on X at once.
    static QString MonthFiles()
    {
        return QString::fromUtf8(MONTH_FILES) + "/" + QString::number(QCoreApplication::applicationPid());
    }

    // Runs `inBox` on the box once the window has opened it (it runs modal),
    // then presses `keys` to open it.
    void WithBox(const std::function<void(QDialog&)>& inBox, const std::function<void()>& open)
    {
        bool ran = false;
        // Queued before open(), because open() blocks until the box closes; the timer then fires
        // in the box's own event loop. The lambda refers to locals of this method, so it has to
        // have run before the method returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "no box opened";
            // Set only after the box was found. A failed ASSERT leaves just this lambda, so the
            // check of ran below is what also fails the caller's step.
            ran = true;
            inBox(*box);
            if (box->isVisible()) box->reject();  // a failed step leaves no box behind
        });
        open();
        if (!ran) QApplication::processEvents();  // the check runs now, not in a later test
        EXPECT_TRUE(ran);
        // The window is the active one again, as once a box closes on a desktop.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Keys go to the control with the focus: the box's own while it is
    // open (the offscreen platform may not have made it the active window yet).
    QWidget* Target() const
    {
        QWidget* box = QApplication::activeModalWidget();
        // The widget's own focusWidget() names the child that has or would get the focus, even
        // while its window is not active. QApplication::focusWidget() would be null then.
        return box != nullptr ? box->focusWidget() : form->focusWidget();
    }
    void Type(const char* text) const { QTest::keyClicks(Target(), QString::fromUtf8(text)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* target = Target();
        // Leaves only this helper when it fails; the steps after the call still run.
        ASSERT_NE(target, nullptr) << "no control has the focus";
        QTest::keyClick(target, key, modifiers);
    }
    static QString Field(QDialog& box, const char* name)
    {
        // Looks the field up by its accessible name, the one a screen reader is given, so a field
        // that loses that name fails the test. The text returned for a missing field names it and
        // matches no expected value.
        for (auto* field : box.findChildren<QLineEdit*>())
            if (field->accessibleName() == QString::fromUtf8(name)) return field->text();
        return "(no field " + QString::fromUtf8(name) + ")";
    }
    static QString Message(QDialog& box)
    {
        // Joins the texts of all labels, so a check need not know which label carries a message.
        // The bar keeps the end of one label and the start of the next from reading as one text.
        QString all;
        for (auto* label : box.findChildren<QLabel*>()) all += label->text() + "|";
        return all;
    }
};

TEST_F(CodeFinderBoxTest, CtrlFTypedCodeAndEnterFillTheFormAndSearch)
{
    WithBox(
        [&](QDialog& box) {
            EXPECT_EQ(box.windowTitle(), "サービスコードから探す");
            ASSERT_TRUE(qobject_cast<QLineEdit*>(Target())) << "the code box has the focus";
            // Four digits are no complete code, so the name stays empty. The last two complete
            // 111322, and the name and units appear without Enter.
            Type("1113");
            EXPECT_EQ(Field(box, "サービス名称"), "");
            Type("22");
            EXPECT_EQ(Field(box, "サービス名称"), "身体介護3･2人･夜朝");
            EXPECT_EQ(Field(box, "単位数"), "1,460");
            // The list holds the sets of conditions that give the code. Enter takes the first one,
            // as the form's controls show once the box is closed.
            auto* sets = box.findChild<QListWidget*>();
            ASSERT_NE(sets, nullptr);
            ASSERT_GE(sets->count(), 1);
            EXPECT_EQ(sets->item(0)->text(), "イ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合");
            Key(Qt::Key_Return);
            EXPECT_FALSE(box.isVisible());
        },
        [&] { Key(Qt::Key_F, Qt::ControlModifier); });
    // The box only hands over the conditions. From here on the form's own lists, tick and result
    // have to show them, which proves that the search ran as well.
    EXPECT_EQ(form->cmbService->currentText(), "イ．身体介護が中心");
    EXPECT_EQ(form->cmbShintai->currentText(), "１時間以上１時間半未満");
    EXPECT_TRUE(form->chk2ninn->isChecked());
    EXPECT_EQ(form->cmbTimeKasan->currentText(), "夜間早朝の場合");
    EXPECT_TRUE(Seen(form->cmbTimeKasan));
    EXPECT_EQ(Shown().code, "111322");
    EXPECT_EQ(Shown().name, "身体介護3･2人･夜朝");
    EXPECT_EQ(Shown().units, "1,460");
    EXPECT_EQ(form->height() + 31, form->Height()) << "the window's height follows the filled form";
    EXPECT_TRUE(warnings.empty());
}

TEST_F(CodeFinderBoxTest, FromTheSetListADoubleClickFillsAndEscapeOrAnUnknownCodeChangesNothing)
{
    ChooseKind(2);
    Search();
    // A known result to compare with, so that a lookup given up half way can be seen to leave both
    // the result and the chosen kind alone.
    const Result before = Shown();
    ASSERT_EQ(before.code, "118111");
    WithBox(
        [&](QDialog& box) {
            Type("999999");
            EXPECT_TRUE(Message(box).contains("このサービスコードはありません。"));
            Key(Qt::Key_Return);
            EXPECT_TRUE(box.isVisible()) << "Enter with an unknown code closes nothing";
            Key(Qt::Key_Escape);
            EXPECT_FALSE(box.isVisible());
        },
        [&] { Key(Qt::Key_F, Qt::ControlModifier); });
    EXPECT_EQ(Shown().code, before.code);
    EXPECT_EQ(form->cmbService->currentIndex(), 2);

    WithBox(
        [&](QDialog& box) {
            Type("111322");
            auto* sets = box.findChild<QListWidget*>();
            QListWidgetItem* first = sets->item(0);
            // The rectangle of an item is in the coordinates of the list's viewport, so the mouse
            // events have to go to the viewport and not to the list itself.
            const QPoint at = sets->visualItemRect(first).center();
            // A double-click is a press and release, then a second press that
            // the system reports as a double-click.
            QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {}, at);
            EXPECT_FALSE(box.isVisible());
        },
        [&] { Key(Qt::Key_F, Qt::ControlModifier); });
    EXPECT_EQ(Shown().code, "111322");
}

TEST_F(CodeFinderBoxTest, TheResultFieldsMenuOffersTheLookupAndTheCopy)
{
    // The caller owns the menu that ResultMenu returns, and a new one is built at each call.
    // Separators are left out, so that positions count real entries only.
    const auto items = [&](QLineEdit* field) {
        std::unique_ptr<QMenu> menu(form->ResultMenu(field));
        std::vector<std::pair<QString, bool>> out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out.emplace_back(a->text(), a->isEnabled());
        return out;
    };
    // The casts give the braced list one element type; without them a range-for could not deduce
    // it from fields of different classes.
    for (QLineEdit* field : {static_cast<QLineEdit*>(form->txtCode), static_cast<QLineEdit*>(form->txtName),
                             static_cast<QLineEdit*>(form->txtTanka)}) {
        const auto before = items(field);
        // The entries are counted from the end, so what stands before them in the menu does not
        // matter. The size is unsigned, and with fewer than five entries the subtraction would
        // wrap round to a huge index.
        ASSERT_GE(before.size(), 5u);
        EXPECT_EQ(before[before.size() - 5], std::pair(QString("コードから探す…\tCtrl+F"), true));
        EXPECT_EQ(before[before.size() - 4], std::pair(QString("時刻から入力…\tCtrl+T"), true));
        EXPECT_EQ(before[before.size() - 3], std::pair(QString("CSV・Excel ファイルをまとめて検索…\tCtrl+O"), true));
        EXPECT_EQ(before[before.size() - 2], std::pair(QString("ひな形を保存…"), true));
        EXPECT_EQ(before.back(), std::pair(QString("コード・名称・単位数をコピー\tCtrl+Shift+C"), false))
            << "nothing to copy before a search";
    }
    ChooseKind(2);
    Search();
    // A menu built after the search offers the copy, because the entry's state follows the result
    // shown at that moment.
    EXPECT_TRUE(items(form->txtName).back().second);
}

TEST_F(CodeFinderBoxTest, CtrlShiftCPutsTheResultOnTheClipboardAsOneLine)
{
    // A known text on the clipboard tells a copy that did not happen from one that did.
    QApplication::clipboard()->setText("before");
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before") << "no result, nothing copied";
    WithBox([&](QDialog&) { Type("111322"), Key(Qt::Key_Return); }, [&] { Key(Qt::Key_F, Qt::ControlModifier); });
    // From a result field, whose own Ctrl+C copies its selection only.
    form->txtTanka->setFocus();
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Tabs part the three fields, so that a paste into a spreadsheet fills three cells. The units
    // lose their separator on the way: the field shows 1,460 and the line carries 1460.
    EXPECT_EQ(QApplication::clipboard()->text(), "111322\t身体介護3･2人･夜朝\t1460");
    // After a changed condition, nothing is copied until the next search.
    form->chk2ninn->click();
    QApplication::clipboard()->setText("before");
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // Exactly one warning also proves that the first attempt, with no result at all, was passed
    // over in silence. Only a result that no longer fits the conditions is explained.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "表示中の結果は、変更する前の条件のものです。もう一度検索してからコピーしてください。");
    EXPECT_EQ(Shown().code, "111322") << "the fields keep the last answer";
    Search();
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // With the second carer unticked the code changes and the units fall from 1460 to 730, so the
    // line comes from the new search.
    EXPECT_EQ(QApplication::clipboard()->text(), "111312\t身体介護3･夜朝\t730");
}

// The month file's box, by keys: it runs the file at once, says what came
// of it, and every button is reached with Tab; 中止 leaves no file.
TEST_F(CodeFinderBoxTest, AMonthFileRunsInItsBoxWithTheKeys)
{
    const QString folder = MonthFiles();
    // An earlier run that was broken off may have left files under the same process number, and
    // the count of files at the end relies on an empty start.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file closes when the lambda ends, so all bytes are written before a box reads the
        // path returned here.
        return file.fileName();
    };
    const QByteArray visits = QString::fromUtf8("サービス内容,身体介護中心時間,２人の介護員等\r\n0,2,○\r\n0,2,x\r\n").toUtf8();
    const QString path = write(QString::fromUtf8("訪問.csv"), visits);
    // Finds a button by the text it has at this moment. A null result means that no button reads
    // so now, which the waits below use: 閉じる is there only once the run has ended.
    const auto button = [](QDialog& box, const char* text) {
        for (auto* b : box.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text)) return b;
        // The cast gives both returns of the lambda the same type; a bare nullptr would not
        // compile.
        return static_cast<QPushButton*>(nullptr);
    };
    WithBox(
        [&](QDialog& box) {
            EXPECT_EQ(box.windowTitle(), "まとめて検索（CSV・Excel ファイル）");
            // qWaitFor keeps handling events while it waits, so the box can go on showing the run
            // until it ends.
            ASSERT_TRUE(QTest::qWaitFor([&] { return button(box, "閉じる") != nullptr; }, 10000)) << "the run never ended";
            const QString said = box.findChild<QPlainTextEdit*>()->toPlainText();
            EXPECT_TRUE(said.contains("2 件を読み込みました（正常 1 件、警告 0 件、エラー 1 件）")) << said.toStdString();
            EXPECT_TRUE(said.contains("2 件目（3 行目）：２人の介護員等: 「x」は")) << said.toStdString();
            EXPECT_TRUE(said.contains("訪問_コード付き.csv")) << said.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), button(box, "開く")) << "the result's 開く has the focus";
            Key(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), button(box, "フォルダーを開く"));
            Key(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), button(box, "閉じる"));
            // Space presses the button that has the focus, here 閉じる.
            Key(Qt::Key_Space);
            EXPECT_FALSE(box.isVisible());
        },
        [&] { form->OpenMonthFile(path); });
    QFile result(folder + QString::fromUtf8("/訪問_コード付き.csv"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_TRUE(result.readAll().contains(QString::fromUtf8(",正常,111321,").toUtf8()));

    // The same file dropped on the window starts the same box once the
    // drop has ended; the result takes the next free name.
    QMimeData data;
    // The events below keep only a pointer to this data, so it has to outlive both of them.
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "a CSV file is welcome";
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    bool dropped = false;
    // The drop handler returns before the box is open, so the box runs inside the wait below and
    // not inside a call of its own. That is why this step does not go through WithBox. The timer
    // is set after the drop so that it comes after the opening of the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Set before the check, so that a missing box ends the wait below at once and not after
        // ten seconds.
        dropped = true;
        ASSERT_NE(box, nullptr) << "the drop opened no box";
        EXPECT_TRUE(QTest::qWaitFor([&] { return button(*box, "閉じる") != nullptr; }, 10000));
        EXPECT_TRUE(box->findChild<QPlainTextEdit*>()->toPlainText().contains("訪問_コード付き (2).csv"));
        box->reject();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return dropped; }, 10000));

    // A workbook runs in the same box and comes back a workbook beside it.
    QFile sheet(QString::fromUtf8(SHEETS) + "/month-calc.xlsx");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The workbook is copied into this run's folder, because the result is written beside its
    // source.
    const QString bookPath = write(QString::fromUtf8("月.xlsx"), sheet.readAll());
    WithBox(
        [&](QDialog& box) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return button(box, "閉じる") != nullptr; }, 10000));
            const QString said = box.findChild<QPlainTextEdit*>()->toPlainText();
            EXPECT_TRUE(said.contains("シート「1月」を読み込みました。")) << said.toStdString();
            EXPECT_TRUE(said.contains("月_コード付き.xlsx")) << said.toStdString();
            EXPECT_FALSE(box.findChild<QComboBox*>()->isEnabled()) << "a workbook has no encoding to choose";
            Key(Qt::Key_Escape);
        },
        [&] { form->OpenMonthFile(bookPath); });
    EXPECT_TRUE(QFile::exists(folder + QString::fromUtf8("/月_コード付き.xlsx")));

    // 中止 while it runs: nothing is left.
    QByteArray big = QString::fromUtf8("サービス内容,身体介護中心時間\r\n").toUtf8();
    // At 5 bytes a row this makes 1.5 MB, enough for the run to be still going when the key
    // arrives.
    for (int i = 0; i < 300000; ++i) big += "0,2\r\n";
    const QString bigPath = write("big.csv", big);
    WithBox(
        [&](QDialog& box) {
            EXPECT_EQ(box.focusWidget(), button(box, "中止")) << "中止 has the focus while it runs";
            Key(Qt::Key_Space);
            EXPECT_TRUE(box.findChild<QPlainTextEdit*>()->toPlainText().contains("中止しました"));
            Key(Qt::Key_Escape);
        },
        [&] { form->OpenMonthFile(bigPath); });
    EXPECT_FALSE(QFile::exists(folder + QString::fromUtf8("/big_コード付き.csv")));
    // The six are the visits file with its two results, the workbook with its result, and big.csv.
    // Hidden files are listed too, so a partial file under a hidden name would be counted.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6) << "no partial file is left";
    QDir(folder).removeRecursively();
}

// 中止 or Escape at any moment of a run that lasts seconds: the window
// keeps running, the box says it stopped, and no file is left. Each step
// of the run is slowed, and the run held at the moment chosen until the
// key reaches it.
TEST_F(CodeFinderBoxTest, AMonthFileStoppedAtAnyMomentLeavesNothing)
{
    using monthfile::Stage;
    const QString folder = MonthFiles() + "/stopped";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QByteArray visits = QString::fromUtf8("サービス内容,身体介護中心時間,開始時刻,終了時刻\r\n").toUtf8();
    for (int i = 0; i < 200000; ++i) visits += "0,,9:00,9:45\r\n";  // 2.8 MB: a dozen steps each way
    const QString path = folder + "/visits.csv";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(visits);
    }
    const auto button = [](QDialog& box, const char* text) {
        for (auto* b : box.findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text)) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    // Each row holds the run at one stage, and Stepped at an early and a later step. The keys take
    // turns, because Space works through the focused button and Escape through the box, and both
    // have to stop the run.
    const struct {
        Stage stage;
        std::size_t step;
        Qt::Key key;
    } moments[] = {
        {Stage::Opened, 0, Qt::Key_Space},   {Stage::Stepped, 3, Qt::Key_Escape}, {Stage::Stepped, 8, Qt::Key_Space},
        {Stage::Written, 0, Qt::Key_Escape}, {Stage::Moved, 0, Qt::Key_Space},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(moment.stage) << " step " << moment.step);
        // Set by the pause function while the job runs and read by the waiting test. The two run
        // at the same time on different threads, so the flag has to be atomic.
        std::atomic<bool> held{false};
        // The function refers to locals of this round, so the job has to be over before the round
        // ends. Each round puts its own function in place of the last one.
        monthfile::MonthFileJob::PauseEveryJob(
            [&](const monthfile::MonthFileJob& job, Stage stage, std::size_t step) {
                // Every moment but the chosen one is only slowed by 100 ms, which leaves the box
                // time to handle events between the steps.
                if (stage != moment.stage || step != moment.step) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return;
                }
                held = true;
                // Holds the run until the key has cancelled it, but for 2000 waits of 5 ms at
                // most. If the key is lost, the run goes on after ten seconds and the checks fail
                // instead of hanging.
                for (int i = 0; i < 2000 && !job.Cancelled(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            });
        WithBox(
            [&](QDialog& box) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 30000)) << "the run never got there";
                EXPECT_EQ(box.focusWidget(), button(box, "中止"));
                Key(moment.key);
                // Checked without any wait, so the key press itself has to change the message and
                // move the focus to 閉じる before it returns.
                EXPECT_TRUE(box.isVisible()) << "the box stays to say it stopped";
                EXPECT_TRUE(box.findChild<QPlainTextEdit*>()->toPlainText().contains("中止しました"));
                bool countSaysSo = false;
                // The label must read exactly this. It is a different place from the text area
                // checked above, and both have to say that the run stopped.
                for (auto* label : box.findChildren<QLabel*>()) countSaysSo |= label->text() == "中止しました。";
                EXPECT_TRUE(countSaysSo) << Message(box).toStdString();
                EXPECT_EQ(box.focusWidget(), button(box, "閉じる"));
                Key(Qt::Key_Escape);
                EXPECT_FALSE(box.isVisible()) << "Escape closes the box once the run has stopped";
            },
            [&] { form->OpenMonthFile(path); });
        EXPECT_TRUE(form->isVisible());
        // A result or partial file may exist for a while during the run, but must be gone by the
        // time the box has closed, whatever the stage.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"visits.csv"}) << "a file is left";
        // A file left behind has failed the check already. Removing it lets the next round begin
        // with visits.csv alone and report only its own leftovers.
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (name != "visits.csv") QFile::remove(folder + "/" + name);
    }
    // The last function still refers to locals that are gone, so it has to be taken out before
    // another test starts a job.
    monthfile::MonthFileJob::PauseEveryJob({});
    QDir(folder).removeRecursively();
    // rmdir removes a folder only when it is empty, so files of another test in the process folder
    // would stay.
    QDir().rmdir(MonthFiles());
}

}  // namespace
