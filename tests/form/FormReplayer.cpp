// Replays a recording of the window against the form model alone.
//   form_replayer FILE
#include <iostream>

#include "ModelFormPlayer.h"

// The exit status tells the outcomes apart: 0 when every state agreed, 1 when the model diverged
// from the recording, 2 for a wrong call or an exception, such as one thrown while reading or
// replaying.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: form_replayer FILE\n";
        return 2;
    }
    try {
        ModelFormPlayer player;
        std::size_t actions = 0;
        for (const recording::Sequence& sequence : recording::ReadFile(argv[1])) {
            std::vector<std::string> report;
            // Zero means the whole sequence agreed; otherwise the value is the length of the
            // failing prefix. The run stops at the first such sequence and leaves the later ones
            // unplayed.
            if (const std::size_t step = recording::FirstDivergence(player, sequence, report)) {
                std::cout << "seed " << sequence.seed << ": the shortest failing prefix is its first " << step
                          << " actions\n";
                for (const std::string& line : report) std::cout << "  " << line << '\n';
                return 1;
            }
            actions += sequence.steps.size();
        }
        std::cout << actions << " actions replayed on the model, every state equal\n";
    } catch (const std::exception& e) {
        std::cerr << "form_replayer: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
