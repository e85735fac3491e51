#include <gtest/gtest.h>

#include "QtFormPlayer.h"

namespace {

// Every recorded session, replayed through clicks and keys on a fresh
// window, reaches every recorded state and raises the recorded warnings.
TEST(RecordedSessions, TheWindowReachesEveryRecordedState)
{
    QtFormPlayer player;
    EXPECT_EQ(recording::ReplayAll(player, recording::ReadCommittedSessions(FORM_SESSIONS)), "");
}

}  // namespace
