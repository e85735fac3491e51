#include <gtest/gtest.h>

#include "ModelFormPlayer.h"

namespace {

// The sessions recorded from the window, replayed against the model alone.
TEST(RecordedSessions, TheModelReachesEveryRecordedState)
{
    std::vector<recording::Sequence> sequences;
    for (const char* file : {"window-sessions.txt", "keyboard-and-focus.txt"}) {
        auto read = recording::ReadFile(std::string(FORM_SESSIONS) + "/" + file);
        ASSERT_FALSE(read.empty()) << file;
        sequences.insert(sequences.end(), read.begin(), read.end());
    }
    ModelFormPlayer player;
    for (const recording::Sequence& sequence : sequences) {
        std::vector<std::string> report;
        const std::size_t step = recording::FirstDivergence(player, sequence, report);
        std::string details;
        for (const std::string& line : report) details += "\n  " + line;
        ASSERT_EQ(step, 0u) << "seed " << sequence.seed << " fails at action " << step << details;
    }
}

}  // namespace
