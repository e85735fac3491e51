#include <gtest/gtest.h>

#include "ModelFormPlayer.h"

namespace {

// The sessions recorded from the window, replayed against the model alone.
TEST(RecordedSessions, TheModelReachesEveryRecordedState)
{
    ModelFormPlayer player;
    EXPECT_EQ(recording::ReplayAll(player, recording::ReadCommittedSessions(FORM_SESSIONS)), "");
}

}  // namespace
