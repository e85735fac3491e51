// The window's keys a clerk relies on, by the messages Windows sends:
// Alt+F4 from any control, an open list too; every result field selects
// its text on Tab and copies it with Ctrl+C and Ctrl+Insert; text pasted
// into the minutes box counted in characters, however wide.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Clipboard.h"
#include "Win32FormPlayer.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace {

using win32::TextOf;

class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override { player.Reset(); }

    // Posts the pair to whichever control has the focus. Bit 29 says Alt is held; the release also
    // sets bits 30 and 31, for a key that was down and is now going up.
    void AltF4()
    {
        HWND target = GetFocus();
        PostMessageW(target, WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(1 | (1 << 29)));
        PostMessageW(target, WM_SYSKEYUP, VK_F4, static_cast<LPARAM>(0xE0000001u));
        player.Pump();
    }

    // Posted messages leave the thread's key state alone, so Ctrl is set here by hand. It must
    // stay held until Pump has run, because a control looks at the key state when it handles the
    // message, not when it is posted.
    void HoldControl(bool held)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = held ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    Win32FormPlayer player;
};

TEST_F(WindowKeys, AltF4ClosesTheWindowFromTheStartAndFromAnOpenList)
{
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "the kind list open" : "the start state");
        // The pass before closed its window, so each pass needs a fresh one and a handle fetched
        // after it.
        player.Reset();
        HWND window = player.Form().Handle();
        HWND list = player.Control("cmbService");
        ASSERT_EQ(GetFocus(), list) << "a drop-down list has the focus at start";
        if (open) {
            SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
            ASSERT_NE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0), 0);
        }
        AltF4();
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(WindowKeys, EveryResultFieldSelectsOnTabAndCopies)
{
    for (const recording::Action& action : std::vector<recording::Action>{
             {"pick", "cmbService", "0"}, {"pick", "cmbShintai", "2"}, {"click", "chk2ninn", ""},
             {"pick", "cmbTimeKasan", "1"}, {"search", "", ""}})
        player.Perform(action);
    SetFocus(player.Control("cmbService"));
    player.Pump();
    // Tab from the kind list walks through the strip.
    for (const char* name : {"txtCode", "txtName", "txtTanka"}) {
        SCOPED_TRACE(name);
        player.Key(VK_TAB);
        HWND field = player.Control(name);
        ASSERT_EQ(GetFocus(), field);
        const std::wstring text = TextOf(field);
        DWORD start = 0, end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, text.size()) << "the whole text selected";

        // Blanked before each shortcut, so that text left by an earlier copy cannot pass for this
        // one.
        SetClipboard(L"");
        HoldControl(true);
        // Ctrl+C reaches an edit control as character 3, C being the third letter. Insert makes no
        // character, so the second shortcut below is posted as a key press.
        PostMessageW(field, WM_CHAR, 3, 1);  // Ctrl+C
        player.Pump();
        HoldControl(false);
        EXPECT_EQ(Narrow(Clipboard()), Narrow(text)) << "Ctrl+C";
        SetClipboard(L"");
        HoldControl(true);
        PostMessageW(field, WM_KEYDOWN, VK_INSERT, 1);  // Ctrl+Insert
        player.Pump();
        HoldControl(false);
        EXPECT_EQ(Narrow(Clipboard()), Narrow(text)) << "Ctrl+Insert";
        EXPECT_EQ(TextOf(field), text) << "copying changes nothing";
    }
    // Copied from the field itself, the units keep their comma; the whole result line copied by
    // Ctrl+Shift+C has 1460.
    EXPECT_EQ(Narrow(TextOf(player.Control("txtTanka"))), "1,460");
}

TEST_F(WindowKeys, PastedMinutesCountCharactersHoweverWide)
{
    player.Perform({"pick", "cmbService", "0"});
    player.Perform({"pick", "cmbShintai", "8"});
    HWND box = player.Control("Edit1");
    struct Case {
        const wchar_t* pasted;
        const char* shown;
    };
    // Three characters fit, whatever their size in bytes: "２４０" takes nine in UTF-8 and stays
    // whole, while "２４０５" loses its fourth character. "2a4" keeps its letter, as pasted text does
    // not pass the filter for typed keys.
    for (const Case& c : {Case{L"２４０", "２４０"}, Case{L"あいう", "あいう"}, Case{L"２４", "２４"},
                          Case{L"２４０５", "２４０"}, Case{L"2a4", "2a4"}}) {
        SCOPED_TRACE(Narrow(c.pasted));
        // Text left from the case before would use up the three characters and cut the next paste
        // short.
        SetWindowTextW(box, L"");
        SetFocus(box);
        SetClipboard(c.pasted);
        PostMessageW(box, WM_PASTE, 0, 0);  // what Shift+Insert does
        player.Pump();
        EXPECT_EQ(Narrow(TextOf(box)), c.shown);
        EXPECT_EQ(player.Form().Model().State().choices.BodyCareMinutes, c.shown) << "the model hears it";
    }
}

}  // namespace
