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
