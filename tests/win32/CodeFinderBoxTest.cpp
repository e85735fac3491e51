// The code finder box over the Win32 window, by the messages Windows sends
// for a clerk's keys: Ctrl+F, the code typed, Enter; an unknown code, a
// double-click on a set; and the result line copied to the clipboard.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Clipboard.h"
#include "Win32FormPlayer.h"
#include "monthfile/MonthFile.h"
#include "win32/CodeFinderBox.h"
#include "win32/MonthFileBox.h"
#include "win32/TimeEntryBox.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace {

using win32::TextOf;

namespace box = win32::CodeFinderBox;

std::string Field(HWND dialog, int id) { return Narrow(TextOf(GetDlgItem(dialog, id))); }

void PostKey(HWND target, WPARAM key)
{
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void PostText(HWND target, const wchar_t* text)
{
    for (const wchar_t* c = text; *c != 0; ++c) PostMessageW(target, WM_CHAR, *c, 1);
}

// What a person does in the box, one step at a time: each step runs once
// the box has handled every key the step before posted (a timer comes only
// to an empty queue). Once the steps are done a box still open is
// cancelled, so that a failed step never leaves the test waiting.
struct Script {
    static inline std::vector<std::function<void(HWND)>> steps;
    static inline std::size_t next = 0;
    static inline HWND dialog = nullptr;
    static inline UINT_PTR timer = 0;
    static inline bool opened = false;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (IsWindow(dialog) && next < steps.size()) {
            steps[next++](dialog);
            return;
        }
        KillTimer(nullptr, timer);
        timer = 0;
        // The close box closes any box, a month file's still running too.
        if (IsWindow(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
};

class CodeFinderBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player.Reset();
        const auto opened = [](HWND dialog) {
            Script::dialog = dialog;
            Script::next = 0;
            Script::opened = true;
            Script::timer = SetTimer(nullptr, 0, 10, &Script::Tick);
        };
        box::SetObserver(opened);
        win32::TimeEntryBox::SetObserver(opened);
        win32::MonthFileBox::SetObserver(opened);
    }
    void TearDown() override
    {
        box::SetObserver({});
        win32::TimeEntryBox::SetObserver({});
        win32::MonthFileBox::SetObserver({});
        if (Script::timer != 0) KillTimer(nullptr, Script::timer);
        Script::timer = 0;
        Script::steps.clear();
    }

    // A key pressed on the control with the focus with Ctrl (and Shift) held.
    void ControlKey(WPARAM key, bool shift = false)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND target = GetFocus();
        ASSERT_NE(target, nullptr);
        PostMessageW(target, WM_KEYDOWN, key, 1);
        // The box's own loop runs with the keys let go, as a person's hand is.
        PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        Script::opened = false;
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        player.Pump();
        SetKeyboardState(keys);
        player.Pump();
    }

    // Ctrl+F with the steps a person takes in the box.
    void FindWith(std::vector<std::function<void(HWND)>> steps)
    {
        Script::steps = std::move(steps);
        ControlKey('F');
        EXPECT_TRUE(Script::opened) << "Ctrl+F opened no box";
        EXPECT_FALSE(IsWindow(Script::dialog)) << "the box is still open";
    }

    // Ctrl+T with the steps a person takes in the box.
    void TimesWith(std::vector<std::function<void(HWND)>> steps)
    {
        Script::steps = std::move(steps);
        ControlKey('T');
        EXPECT_TRUE(Script::opened) << "Ctrl+T opened no box";
        EXPECT_FALSE(IsWindow(Script::dialog)) << "the box is still open";
    }

    std::string Shown(const char* name) { return Narrow(TextOf(player.Control(name))); }

    Win32FormPlayer player;
};

TEST_F(CodeFinderBoxTest, CtrlFTypedCodeAndEnterFillTheFormAndSearch)
{
    FindWith({
        [](HWND dialog) {
            EXPECT_EQ(Narrow(TextOf(dialog)), "サービスコードから探す");
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, box::CodeField)) << "the code box has the focus";
            PostText(GetFocus(), L"１１１3２");  // full-width digits, as an input method types them
        },
        [](HWND dialog) {
            EXPECT_EQ(Field(dialog, box::CodeField), "11132");
            EXPECT_EQ(Field(dialog, box::NameField), "");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            PostText(GetFocus(), L"2x9");  // a letter and a seventh digit go nowhere
        },
        [](HWND dialog) {
            EXPECT_EQ(Field(dialog, box::CodeField), "111322");
            EXPECT_EQ(Field(dialog, box::NameField), "身体介護3･2人･夜朝");
            EXPECT_EQ(Field(dialog, box::UnitsField), "1,460");
            HWND list = GetDlgItem(dialog, box::ChoicesList);
            ASSERT_GE(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
            wchar_t first[200] = {};
            SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
            EXPECT_EQ(Narrow(first), "イ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合");
            EXPECT_EQ(Field(dialog, box::MessageText), "");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            PostKey(GetFocus(), VK_RETURN);
        },
    });
    EXPECT_EQ(Shown("cmbService"), "イ．身体介護が中心");
    EXPECT_EQ(Shown("cmbShintai"), "１時間以上１時間半未満");
    EXPECT_EQ(SendMessageW(player.Control("chk2ninn"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Shown("cmbTimeKasan"), "夜間早朝の場合");
    EXPECT_TRUE(IsWindowVisible(player.Control("cmbTimeKasan")));
    EXPECT_EQ(Shown("txtCode"), "111322");
    EXPECT_EQ(Shown("txtName"), "身体介護3･2人･夜朝");
    EXPECT_EQ(Shown("txtTanka"), "1,460");
}

TEST_F(CodeFinderBoxTest, AnUnknownCodeOrEscapeChangesNothingAndADoubleClickOnASetFills)
{
    FindWith({
        [](HWND) { PostText(GetFocus(), L"999999"); },
        [](HWND dialog) {
            EXPECT_EQ(Field(dialog, box::MessageText), "このサービスコードはありません。");
            PostKey(GetFocus(), VK_RETURN);
        },
        [](HWND dialog) {
            EXPECT_TRUE(IsWindow(dialog)) << "Enter with an unknown code closes nothing";
            PostKey(GetFocus(), VK_ESCAPE);
        },
    });
    EXPECT_EQ(Shown("txtCode"), "");
    EXPECT_EQ(Shown("cmbService"), "");

    FindWith({
        [](HWND) { PostText(GetFocus(), L"111322"); },
        [](HWND dialog) {
            HWND list = GetDlgItem(dialog, box::ChoicesList);
            RECT item{};
            SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(list, WM_LBUTTONUP, 0, at);
            PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(list, WM_LBUTTONUP, 0, at);
        },
    });
    EXPECT_EQ(Shown("txtCode"), "111322");
}

TEST_F(CodeFinderBoxTest, TheResultLineGoesToTheClipboardByKeysAndByTheMenu)
{
    const auto menuItems = [&](HWND field) {
        HMENU menu = player.Form().ResultMenu(field);
        std::vector<std::pair<std::string, bool>> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[100] = {};
            if (GetMenuStringW(menu, static_cast<UINT>(i), text, 100, MF_BYPOSITION) == 0) continue;  // the separator
            items.emplace_back(Narrow(text),
                               (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0);
        }
        DestroyMenu(menu);
        return items;
    };
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(menuItems(player.Control("txtName")),
              (Items{{"コピー(&C)", false}, {"すべて選択(&A)", false}, {"コードから探す…　\tCtrl+F", true},
                     {"時刻から入力…　\tCtrl+T", true}, {"CSV・Excel ファイルをまとめて検索…　\tCtrl+O", true},
                     {"ひな形を保存…", true}, {"コード・名称・単位数をコピー　\tCtrl+Shift+C", false}}))
        << "a blank before each item's keys, so that the keys never run into the longest item";

    SetClipboard(L"before");
    ControlKey('C', true);
    EXPECT_EQ(Narrow(Clipboard()), "before") << "nothing found, nothing copied";

    FindWith({[](HWND) { PostText(GetFocus(), L"111322"); }, [](HWND) { PostKey(GetFocus(), VK_RETURN); }});
    for (const char* name : {"txtCode", "txtName", "txtTanka"})
        EXPECT_TRUE(menuItems(player.Control(name)).back().second) << name;
    SetFocus(player.Control("txtTanka"));
    ControlKey('C', true);
    EXPECT_EQ(Narrow(Clipboard()), "111322\t身体介護3･2人･夜朝\t1460");

    // After a changed condition, nothing is copied until the next search.
    player.Perform({"click", "chk2ninn", ""});
    SetClipboard(L"before");
    SetFocus(player.Control("txtTanka"));
    ControlKey('C', true);
    EXPECT_EQ(Narrow(Clipboard()), "before");
    EXPECT_EQ(Shown("txtCode"), "111322") << "the fields keep the last answer";
    player.Perform({"search", "", ""});
    SetFocus(player.Control("txtTanka"));
    ControlKey('C', true);
    EXPECT_EQ(Narrow(Clipboard()), "111312\t身体介護3･夜朝\t730");
}

// The picture buttons tell their keys, as the Qt window's do.
TEST_F(CodeFinderBoxTest, ThePictureButtonsTellTheirKeys)
{
    EXPECT_EQ(Narrow(player.Form().ToolTipOf(player.Control("btnSerch"))), "コード検索（Enter キー、F5 キー）");
    EXPECT_EQ(Narrow(player.Form().ToolTipOf(player.Control("btnClose"))), "画面を閉じる（Alt+F4 キー）");
}

// The user's regional separators, read as the window starts and again
// when the settings change: the unit count and the total-time texts follow
// them; the copied line keeps plain digits.
TEST_F(CodeFinderBoxTest, TheUnitsFollowTheUsersRegionalSeparators)
{
    const auto setting = [](LCTYPE what) {
        wchar_t text[16] = {};
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, what, text, 16);
        return std::wstring(text);
    };
    const std::wstring thousands = setting(LOCALE_STHOUSAND), decimal = setting(LOCALE_SDECIMAL);
    struct Restore {
        std::wstring thousands, decimal;
        ~Restore()
        {
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands.c_str());
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal.c_str());
        }
    } restore{thousands, decimal};
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L"."));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
    player.Reset();  // a window started with these settings
    FindWith({[](HWND) { PostText(GetFocus(), L"111322"); }, [](HWND) { PostKey(GetFocus(), VK_RETURN); }});
    EXPECT_EQ(Shown("txtTanka"), "1.460");

    // Changed while the window is open: the system tells every window.
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L" "));
    SendMessageW(player.Form().Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(Shown("txtTanka"), "1 460");
    SetFocus(player.Control("txtTanka"));
    ControlKey('C', true);
    EXPECT_EQ(Narrow(Clipboard()), "111322\t身体介護3･2人･夜朝\t1460") << "the copied line keeps plain digits";

    // The total-time texts with the decimal separator.
    player.Perform({"pick", "cmbService", "0"});
    player.Perform({"pick", "cmbShintai", "0"});
    player.Perform({"click", "chkSeikatu", ""});
    wchar_t item[64] = {};
    SendMessageW(player.Control("cmbServiceTime"), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(Narrow(item), "0,5時間以上1時間未満");
}

namespace month = win32::MonthFileBox;

// The month file's box by keys: it runs the file at once, says what came of
// it with the first error and its line, every button reached with Tab; the
// result beside the input.
TEST_F(CodeFinderBoxTest, AMonthFileRunsInItsBoxWithTheKeys)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(MONTH_FILES);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path input = folder / fs::path(L"訪問.csv");
    std::ofstream(input, std::ios::binary) << "サービス内容,身体介護中心時間,２人の介護員等\r\n0,2,○\r\n0,2,x\r\n";
    static std::string summary;
    static HWND focusAtEnd = nullptr;
    Script::steps = {
        [](HWND dialog) {
            // Taken again until the run has ended (its button says 閉じる).
            static int waited = 0;
            if (Field(dialog, month::CloseButton) != "閉じる" && ++waited < 1000) --Script::next;
        },
        [](HWND dialog) {
            summary = Field(dialog, month::SummaryText);
            focusAtEnd = GetFocus();
            EXPECT_EQ(focusAtEnd, GetDlgItem(dialog, month::OpenButton)) << "the result's 開く has the focus";
            PostKey(GetFocus(), VK_TAB);
        },
        [](HWND dialog) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, month::FolderButton));
            PostKey(GetFocus(), VK_TAB);
        },
        [](HWND dialog) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, month::CloseButton));
            EXPECT_EQ(Field(dialog, month::CloseButton), "閉じる");
            PostMessageW(dialog, WM_COMMAND, month::CloseButton, 0);
        },
    };
    Script::opened = false;
    player.Form().OpenMonthFile(input.wstring());
    EXPECT_TRUE(Script::opened);
    EXPECT_FALSE(IsWindow(Script::dialog)) << "the box is still open";
    EXPECT_NE(summary.find("2 件を読み込みました（正常 1 件、警告 0 件、エラー 1 件）"), std::string::npos) << summary;
    EXPECT_NE(summary.find("2 件目（3 行目）：２人の介護員等: 「x」は"), std::string::npos) << summary;
    std::ifstream result(folder / fs::path(L"訪問_コード付き.csv"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find(",正常,111321,"), std::string::npos) << written;
    result.close();
    fs::remove_all(folder);
}

// 中止 or Escape at any moment of a run that lasts seconds: the window
// keeps running, the box says it stopped, and no file is left. Each step of
// the run is slowed, and the run held at the moment chosen until the key
// reaches it.
TEST_F(CodeFinderBoxTest, AMonthFileStoppedAtAnyMomentLeavesNothing)
{
    namespace fs = std::filesystem;
    using monthfile::Stage;
    const fs::path folder = fs::path(MONTH_FILES) / "stopped";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path input = folder / "visits.csv";
    {
        std::ofstream out(input, std::ios::binary);
        out << "サービス内容,身体介護中心時間,開始時刻,終了時刻\r\n";
        for (int i = 0; i < 200000; ++i) out << "0,,9:00,9:45\r\n";
    }
    struct Moment {
        Stage stage;
        std::size_t step;
        WPARAM key;
    };
    static const Moment moments[] = {
        {Stage::Opened, 0, VK_SPACE},   {Stage::Stepped, 3, VK_ESCAPE}, {Stage::Stepped, 8, VK_SPACE},
        {Stage::Written, 0, VK_ESCAPE}, {Stage::Moved, 0, VK_SPACE},
    };
    static const Moment* now = nullptr;
    static std::atomic<bool> held{false};
    static std::string count, summary;
    static bool stayed = false, closed = false;
    monthfile::MonthFileJob::PauseEveryJob([](const monthfile::MonthFileJob& job, Stage stage, std::size_t step) {
        if (stage != now->stage || step != now->step) {
            Sleep(100);
            return;
        }
        held = true;
        for (int i = 0; i < 2000 && !job.Cancelled(); ++i) Sleep(5);
    });
    for (const Moment& moment : moments) {
        SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(moment.stage) << " step " << moment.step);
        now = &moment;
        held = false;
        stayed = closed = false;
        count.clear();
        summary.clear();
        Script::steps = {
            [](HWND) {
                static int waited = 0;
                if (!held && ++waited < 3000) --Script::next;
            },
            [](HWND dialog) {
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, month::CloseButton)) << "中止 has the focus while it runs";
                PostKey(GetFocus(), now->key);
            },
            [](HWND dialog) {
                stayed = IsWindow(dialog);
                count = Field(dialog, month::CountText);
                summary = Field(dialog, month::SummaryText);
                EXPECT_EQ(Field(dialog, month::CloseButton), "閉じる");
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, month::CloseButton));
                PostKey(GetFocus(), VK_ESCAPE);
            },
            [](HWND dialog) { closed = !IsWindow(dialog); },
        };
        Script::opened = false;
        player.Form().OpenMonthFile(input.wstring());
        EXPECT_TRUE(held) << "the run never got there";
        EXPECT_TRUE(stayed) << "the box stays to say it stopped";
        EXPECT_EQ(count, "中止しました。");
        EXPECT_NE(summary.find("中止しました"), std::string::npos) << summary;
        EXPECT_FALSE(IsWindow(Script::dialog)) << "Escape closes the box once the run has stopped";
        EXPECT_TRUE(IsWindowVisible(player.Form().Handle())) << "the window keeps running";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"visits.csv"}) << "a file is left";
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != input) fs::remove(entry.path());
    }
    monthfile::MonthFileJob::PauseEveryJob({});
    fs::remove_all(folder);
}

namespace times = win32::TimeEntryBox;

TEST_F(CodeFinderBoxTest, CtrlTTimesAndEnterFillTheFormAndSearch)
{
    // With no kind chosen the box says to choose one first, and fills nothing.
    TimesWith({
        [](HWND dialog) {
            EXPECT_EQ(Narrow(TextOf(dialog)), "時刻から入力");
            EXPECT_EQ(Field(dialog, times::MessageText), "先にサービス内容を選んでください。");
            PostKey(GetFocus(), VK_RETURN);
        },
        [](HWND dialog) {
            EXPECT_TRUE(IsWindow(dialog)) << "Enter with no kind closes nothing";
            PostKey(GetFocus(), VK_ESCAPE);
        },
    });
    EXPECT_EQ(Shown("txtCode"), "");

    player.Perform({"pick", "cmbService", "0"});
    TimesWith({
        [](HWND dialog) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, times::StartField)) << "the start has the focus";
            PostText(GetFocus(), L"１８：３０");  // as an input method types it
        },
        [](HWND dialog) {
            EXPECT_EQ(Field(dialog, times::MinutesField), "") << "nothing before both times";
            PostKey(GetFocus(), VK_TAB);
        },
        [](HWND dialog) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, times::EndField));
            PostText(GetFocus(), L"19:40");
        },
        [](HWND dialog) {
            EXPECT_EQ(Field(dialog, times::MinutesField), "70 分");
            EXPECT_EQ(Field(dialog, times::BandCaption), "身体介護中心時間：");
            EXPECT_EQ(Field(dialog, times::BandField), "１時間以上１時間半未満");
            EXPECT_EQ(Field(dialog, times::AdditionField), "夜間早朝の場合");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            PostKey(GetFocus(), VK_RETURN);
        },
    });
    EXPECT_EQ(Shown("cmbShintai"), "１時間以上１時間半未満");
    EXPECT_EQ(Shown("cmbTimeKasan"), "夜間早朝の場合");
    EXPECT_EQ(Shown("txtCode"), "111312");
    EXPECT_EQ(Shown("txtName"), "身体介護3･夜朝");
    EXPECT_EQ(Shown("txtTanka"), "730");

    // Escape leaves the form as it is.
    TimesWith({
        [](HWND) { PostText(GetFocus(), L"7:00"); },
        [](HWND) { PostKey(GetFocus(), VK_TAB); },
        [](HWND) { PostText(GetFocus(), L"7:20"); },
        [](HWND) { PostKey(GetFocus(), VK_ESCAPE); },
    });
    EXPECT_EQ(Shown("cmbShintai"), "１時間以上１時間半未満");
    EXPECT_EQ(Shown("txtCode"), "111312");
}

}  // namespace
