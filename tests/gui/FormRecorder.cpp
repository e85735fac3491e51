// Records seeded random sessions of the real window, or replays a recording
// against it.
//   form_recorder record FIRST_SEED COUNT STEPS OUT
//   form_recorder replay FILE
#include <QApplication>
#include <fstream>
#include <iostream>

#include "QtFormPlayer.h"
#include "window/WindowLook.h"

namespace {

// Returns the process exit code: 0 when everything was written, 2 when the file cannot be opened
// or a write failed. FIRST_SEED 5 with COUNT 3 records the seeds 5, 6 and 7, each in a fresh
// window.
int Record(std::uint32_t firstSeed, std::uint32_t count, int steps, const std::string& path)
{
    std::ofstream out(path);
    if (!out) {
        std::cerr << "cannot write " << path << '\n';
        return 2;
    }
    out << "# Sessions of the main window: a = action, w = warning (ticked, text), s = what changed.\n";
    QtFormPlayer player;
    for (std::uint32_t seed = firstSeed; seed < firstSeed + count; ++seed) {
        // A new generator for each seed keeps a session independent of the ones before it, so one
        // seed can be recorded again alone.
        std::mt19937 random(seed);
        recording::Sequence sequence;
        sequence.seed = seed;
        player.Reset();
        sequence.start = player.State();
        for (int i = 0; i < steps; ++i) {
            recording::Step step;
            // The order matters: the action is chosen from what is on screen now, then performed,
            // and the state is read after it has taken effect.
            step.action = player.RandomAction(random);
            step.warnings = player.Perform(step.action);
            step.state = player.State();
            sequence.steps.push_back(std::move(step));
        }
        recording::Write(out, sequence);
    }
    // Flushing first lets a failure in the last buffered output reach the stream state that
    // decides the exit code.
    out.flush();
    return out ? 0 : 2;
}

// Plays the sequences in file order and stops at the first one that diverges, with exit code 1.
int Replay(const std::string& path)
{
    QtFormPlayer player;
    std::size_t actions = 0;
    for (const recording::Sequence& sequence : recording::ReadFile(path)) {
        std::vector<std::string> report;
        // Zero counts as no divergence; any other value ends the replay with the report lines.
        if (const std::size_t step = recording::FirstDivergence(player, sequence, report)) {
            std::cout << "seed " << sequence.seed << " fails after the first " << step << " actions\n";
            for (const std::string& line : report) std::cout << "  " << line << '\n';
            return 1;
        }
        actions += sequence.steps.size();
    }
    std::cout << actions << " actions replayed, every state equal\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's notes on what it cannot do say nothing here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support"))) return;
        std::cerr << message.toStdString() << '\n';
    });
    // Must come before QApplication, which loads its platform while being constructed. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowLook::InstallFontSubstitutions();
    WindowLook::InstallTranslations();
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "record")
            return Record(static_cast<std::uint32_t>(std::stoul(args[1])),
                          static_cast<std::uint32_t>(std::stoul(args[2])), std::stoi(args[3]), args[4]);
        if (args.size() == 2 && args[0] == "replay") return Replay(args[1]);
    } catch (const std::exception& e) {
        // Arguments that are not numbers and exceptions from the player end here with 2, which
        // keeps them apart from a divergence.
        std::cerr << "form_recorder: " << e.what() << '\n';
        return 2;
    }
    std::cerr << "usage: form_recorder record FIRST_SEED COUNT STEPS OUT | replay FILE\n";
    return 2;
}
