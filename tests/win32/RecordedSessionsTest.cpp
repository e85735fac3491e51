#include <gtest/gtest.h>

#include "Win32FormPlayer.h"

namespace {

// The sessions recorded from the window, replayed against the real Win32
// window: every state after every action as recorded.
TEST(RecordedSessions, TheWin32WindowReachesEveryRecordedState)
{
    Win32FormPlayer player;
    EXPECT_EQ(recording::ReplayAll(player, recording::ReadCommittedSessions(FORM_SESSIONS)), "");
}

}  // namespace

namespace {

// Tab into a result box selects its whole text, ready to copy, as a
// dialog's edit boxes do.
TEST(TabKey, SelectsTheWholeTextOfTheResultBoxItEnters)
{
    Win32FormPlayer player;
    player.Reset();
    player.Perform({"pick", "cmbService", "1"});
    player.Perform({"pick", "cmbSeikatu", "1"});
    EXPECT_EQ(player.Perform({"search", "", ""}), std::vector<recording::Warning>{});
    HWND code = player.Control("txtCode");
    ASSERT_GT(GetWindowTextLengthW(code), 0) << "the first search gives a code";
    SendMessageW(code, EM_SETSEL, 0, 0);
    SetFocus(player.Control("cmbService"));
    player.Key(VK_TAB);
    ASSERT_EQ(GetFocus(), code);
    DWORD start = 0, end = 0;
    SendMessageW(code, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(code)));
}

}  // namespace
