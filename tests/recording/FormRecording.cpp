/*
 * Turns recorded sessions into lines of text and back, and replays them against a Player. Write
 * emits a seq line and the start state, then for each step an action line, its warning lines and a
 * state line holding only the changes. Read keeps one running snapshot, applies those changes to
 * it and stores a full copy per step, so the order of lines matters. FirstDivergence resets the
 * player, performs the actions in order and stops at the first state or warning that differs;
 * ReplayAll turns that into a message.
 */
#include "FormRecording.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace recording {

// Works byte by byte, which suits UTF-8: the bytes of a multi-byte character never equal the ASCII
// characters handled here, so Japanese text passes unchanged. Doubling the backslash keeps the
// result reversible. For example, "a b|c" becomes a\sb\pc.
std::string Escape(std::string_view text)
{
    // Tokens are separated by blanks, so an empty text would vanish from the line without a mark
    // of its own.
    if (text.empty()) return "\\e";
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ' ':
            out += "\\s";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '|':
            out += "\\p";
            break;
        case '=':
            out += "\\q";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view token)
{
    // The empty mark counts only as the whole token; inside a longer one it is an unknown escape
    // and throws.
    if (token == "\\e") return {};
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '\\') {
            out += token[i];
            continue;
        }
        // Steps on to the letter after the backslash, and the loop's own increment then passes it.
        // A token that ends in a lone backslash stops here, before the index runs past the end.
        if (++i == token.size()) throw std::runtime_error("escape at the end of a token");
        switch (token[i]) {
        case '\\':
            out += '\\';
            break;
        case 's':
            out += ' ';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'p':
            out += '|';
            break;
        case 'q':
            out += '=';
            break;
        default:
            throw std::runtime_error("unknown escape in a token");
        }
    }
    return out;
}

// Serves both as the action's text in the file and as its name in reports, so a change here must
// keep to what Read parses. A pick of item 0 gives "pick cmbService 0"; typed text is escaped to
// stay one token.
std::string Describe(const Action& action)
{
    std::string text = action.verb;
    if (!action.target.empty()) text += " " + action.target;
    if (action.verb == "pick") text += " " + action.argument;
    if (action.verb == "type") text += " " + Escape(action.argument);
    return text;
}

namespace {

// Against an empty `before` this writes the full state, which is how the start state is produced.
// When nothing changed the line is a bare "s", still needed because Read stores a step's state
// only on such a line.
void WriteDifference(std::ostream& out, const Snapshot& before, const Snapshot& after)
{
    out << 's';
    for (const auto& [key, value] : after) {
        const auto it = before.find(key);
        // Values are written as they are, so they must already be free of blanks; a blank would
        // split the token when read back.
        if (it == before.end() || it->second != value) out << ' ' << key << '=' << value;
    }
    // Read only adds or overwrites keys, so the format cannot express a removed one. Throwing here
    // prevents a file that would bring the key back.
    for (const auto& [key, value] : before) {
        if (!after.contains(key)) throw std::logic_error("a state lost the key " + key);
    }
    out << '\n';
}

std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

}  // namespace

void Write(std::ostream& out, const Sequence& sequence)
{
    out << "seq " << sequence.seed << '\n';
    WriteDifference(out, {}, sequence.start);
    Snapshot previous = sequence.start;
    for (const Step& step : sequence.steps) {
        out << "a " << Describe(step.action) << '\n';
        for (const Warning& w : step.warnings)
            out << "w " << (w.continuationTicked ? 1 : 0) << ' ' << Escape(w.text) << '\n';
        WriteDifference(out, previous, step.state);
        previous = step.state;
    }
}

// Lines are checked against what came before: a seq line first, then a state, then actions, with
// warnings and states attached to the latest action.
std::vector<Sequence> Read(std::istream& in)
{
    std::vector<Sequence> sequences;
    Snapshot current;
    bool startPending = false;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and comments are skipped, so the number in an error is the
        // one an editor shows.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> t = Tokens(line);
        // Always throws, and the code after each call relies on that: indexes into the tokens are
        // used without a further check.
        const auto fail = [&](const char* what) {
            throw std::runtime_error("recording line " + std::to_string(lineNumber) + ": " + what);
        };
        if (t[0] == "seq") {
            if (t.size() != 2) fail("seq takes a seed");
            sequences.push_back({static_cast<std::uint32_t>(std::stoul(t[1])), {}, {}});
            current.clear();
            // The next state line belongs to the session's start and not to a step; until it
            // arrives, an action is refused.
            startPending = true;
        } else if (sequences.empty()) {
            fail("no seq line before the first step");
        } else if (t[0] == "a") {
            if (startPending) fail("an action before the start state");
            Action a;
            if (t.size() < 2) fail("an action without a verb");
            a.verb = t[1];
            if (a.verb == "pick" && t.size() == 4) {
                a.target = t[2];
                a.argument = t[3];
            } else if (a.verb == "click" && t.size() == 3) {
                a.target = t[2];
            } else if (a.verb == "type" && t.size() == 3) {
                // The short form leaves out the target and means the minutes box. Describe writes
                // the longer form whenever the target is set.
                a.target = "Edit1";
                a.argument = Unescape(t[2]);
            } else if (a.verb == "type" && t.size() == 4) {
                a.target = t[2];
                a.argument = Unescape(t[3]);
            } else if (a.verb == "key" && t.size() == 3) {
                a.target = t[2];
            } else if (a.verb == "search" && t.size() == 2) {
            } else {
                // A known verb with the wrong number of tokens also ends up here, such as a pick
                // without an index.
                fail("unknown action");
            }
            // The step is added with no warnings and an empty state; the w and s lines that follow
            // fill it in through back().
            sequences.back().steps.push_back({a, {}, {}});
        } else if (t[0] == "w") {
            if (t.size() != 3 || sequences.back().steps.empty()) fail("a warning outside a step");
            sequences.back().steps.back().warnings.push_back({t[1] == "1", Unescape(t[2])});
        } else if (t[0] == "s") {
            for (std::size_t i = 1; i < t.size(); ++i) {
                // Splits at the first equals sign, so a further one stays part of the value.
                const auto eq = t[i].find('=');
                if (eq == std::string::npos) fail("a state token without '='");
                current[t[i].substr(0, eq)] = t[i].substr(eq + 1);
            }
            if (startPending) {
                sequences.back().start = current;
                startPending = false;
            } else if (sequences.back().steps.empty()) {
                fail("a state with no action before it");
            } else {
                // Stores a copy, so changes applied to `current` by later lines leave this step as
                // it was.
                sequences.back().steps.back().state = current;
            }
        } else {
            fail("unknown line");
        }
    }
    return sequences;
}

std::vector<Sequence> ReadFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    return Read(in);
}

// The first pass finds missing and changed keys, the second those that only the actual state has.
// Within each pass the lines follow the map's key order.
std::vector<std::string> Compare(const Snapshot& expected, const Snapshot& actual)
{
    std::vector<std::string> differences;
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end()) {
            differences.push_back(key + ": expected " + value + ", missing");
        } else if (it->second != value) {
            differences.push_back(key + ": expected " + value + ", got " + it->second);
        }
    }
    for (const auto& [key, value] : actual) {
        if (!expected.contains(key)) differences.push_back(key + ": not expected, got " + value);
    }
    return differences;
}

namespace {

// Recordings made before the focus was recorded compare without it.
Snapshot Comparable(Snapshot actual, const Snapshot& expected)
{
    // Without this, Compare would report the focus as an unexpected key at each step of such a
    // recording.
    if (!expected.contains("focus")) actual.erase("focus");
    return actual;
}

}  // namespace

std::size_t FirstDivergence(Player& player, const Sequence& sequence, std::vector<std::string>& report)
{
    player.Reset();
    // The older-recording rule is applied first, then the player's own rule has the last word on
    // what is compared.
    report = Compare(sequence.start, player.Comparable(sequence.start, Comparable(player.State(), sequence.start)));
    if (!report.empty()) {
        report.insert(report.begin(), "start state");
        // A difference after the first action also returns 1. The first line of the report tells
        // them apart: "start state" or "after" and the action.
        return 0 + 1;  // the empty prefix already differs: report it as step 1
    }
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        const Step& step = sequence.steps[i];
        const std::vector<Warning> warnings = player.Perform(step.action);
        report = Compare(step.state, player.Comparable(step.state, Comparable(player.State(), step.state)));
        // Warnings must agree in number, order, text and tick. The counts in the message can
        // therefore be equal, which is why both lists are written out below it.
        if (warnings != step.warnings) {
            report.push_back("warnings differ: expected " + std::to_string(step.warnings.size()) + ", got " +
                             std::to_string(warnings.size()));
            for (const Warning& w : warnings)
                report.push_back("  got ticked=" + std::to_string(w.continuationTicked) + " " + Escape(w.text));
            for (const Warning& w : step.warnings)
                report.push_back("  expected ticked=" + std::to_string(w.continuationTicked) + " " + Escape(w.text));
        }
        if (!report.empty()) {
            report.insert(report.begin(), "after " + Describe(step.action));
            // Stops here because later actions build on this state, so their differences would
            // mostly repeat this one.
            return i + 1;
        }
    }
    return 0;
}

std::vector<Sequence> ReadCommittedSessions(const std::string& folder)
{
    std::vector<Sequence> all;
    for (const char* file : {"window-sessions.txt", "keyboard-and-focus.txt"}) {
        std::vector<Sequence> read = ReadFile(folder + "/" + file);
        // A file without sessions would replay with nothing to compare and look like a success.
        if (read.empty()) throw std::runtime_error(std::string("no session in ") + file);
        all.insert(all.end(), read.begin(), read.end());
    }
    return all;
}

std::string ReplayAll(Player& player, const std::vector<Sequence>& sequences)
{
    for (const Sequence& sequence : sequences) {
        std::vector<std::string> report;
        // Zero means no divergence, so any other value ends the replay with this session's
        // details. The same player serves all sessions, since FirstDivergence resets it first.
        if (const std::size_t step = FirstDivergence(player, sequence, report)) {
            std::string details = "seed " + std::to_string(sequence.seed) + " fails at action " + std::to_string(step);
            for (const std::string& line : report) details += "\n  " + line;
            return details;
        }
    }
    return {};
}

}  // namespace recording
