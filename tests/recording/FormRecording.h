#pragma once

// Recorded sessions of the main window: seeded sequences of user actions,
// each followed by the warnings it raised and the full observable state of
// the window after it. The same file is replayed against the window and
// against the form model, so both must reach every recorded state.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace recording {

// Every observable property, by key: "H" for the window's outer height,
// "focus" the control with the keyboard focus,
// "<control>.g" geometry "x,y,w,h" on its parent, ".v" shown (not
// explicitly hidden), ".i" current item, ".items" the items joined by "|",
// ".c" ticked, ".t" text.
using Snapshot = std::map<std::string, std::string>;

// pick LIST INDEX | click TICK | type TEXT (into the minutes box, after
// clearing it with keys) | search | key NAME (Tab, Backtab, Enter, Down,
// Up, Space: pressed on the control with the focus). Only the tables of
// tests/recording/FormTables use what no person does: pick LIST -1 (the
// selection cleared and the list's change reported, from code), select
// LIST INDEX (a selection set from code, no rule) and paste TEXT (into the
// minutes box, past the key filter).
struct Action {
    std::string verb;
    std::string target;
    std::string argument;
};

struct Warning {
    bool continuationTicked = false;  // the continuation box while it was open
    std::string text;                 // line breaks as "\n"
    bool operator==(const Warning&) const = default;
};

struct Step {
    Action action;
    std::vector<Warning> warnings;
    Snapshot state;  // complete, not a difference
};

struct Sequence {
    std::uint32_t seed = 0;
    Snapshot start;
    std::vector<Step> steps;
};

// Text with no blank, "|", "=" or line break, so it fits a token.
std::string Escape(std::string_view text);
std::string Unescape(std::string_view token);

std::string Describe(const Action& action);

// Writes only what changed from one state to the next; reading rebuilds
// every state in full. Read throws std::runtime_error on a malformed file.
void Write(std::ostream& out, const Sequence& sequence);
std::vector<Sequence> Read(std::istream& in);
std::vector<Sequence> ReadFile(const std::string& path);

// "key: expected X, got Y" for every difference, empty when equal.
std::vector<std::string> Compare(const Snapshot& expected, const Snapshot& actual);

// The first step (1-based) whose warnings or state differ, 0 when none;
// `report` gets the differences.
struct Player {
    virtual ~Player() = default;
    virtual void Reset() = 0;
    virtual Snapshot State() = 0;
    // Performs the action, returns the warnings it raised.
    virtual std::vector<Warning> Perform(const Action& action) = 0;
    // The state as compared with the recorded one, for a view whose rules
    // of comparison differ (by default none do).
    virtual Snapshot Comparable(const Snapshot& /*expected*/, Snapshot actual) { return actual; }
};
std::size_t FirstDivergence(Player& player, const Sequence& sequence, std::vector<std::string>& report);

// Every session of the committed recordings (tests/recording/sessions/).
std::vector<Sequence> ReadCommittedSessions(const std::string& folder);

// Replays each session on a fresh player: empty when every state matched,
// else where and how the first failing session went wrong.
std::string ReplayAll(Player& player, const std::vector<Sequence>& sequences);

}  // namespace recording
