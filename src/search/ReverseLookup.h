#pragma once

// From a code on a bill back to its visits: the code's name, its units and
// every set of window choices that gives it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/SearchConditions.h"

// Every set of window choices (with "no addition" as nothing chosen) whose
// search composes `name`. Empty for the addition-only rows, which no search
// composes.
std::vector<TSearchConditions> ChoicesComposing(const std::string& name);

// Off, every lookup walks all the window's choices again instead of using
// the index of names built on the first one; the answers are the same. For
// the tests that hold the index to the walk.
void UseChoicesIndex(bool on);

struct CodeLookup {
    std::string code;
    std::string name;
    // The unit count its first set of choices gives (band 8 with the fewest
    // minutes of that band); none for an addition-only row.
    std::optional<std::int64_t> units;
    std::vector<TSearchConditions> choices;
};

// The table's row of a six-digit code, or nothing when there is none.
std::optional<CodeLookup> LookUpCode(std::string_view code);

// One set of choices in English words, for the command line.
std::string DescribeChoices(const TSearchConditions& conditions);

// One set of choices in the window's own words, each choice as the window
// shows it, joined by "／" ("イ．身体介護が中心／１時間以上１時間半未満／２人の介護員等／夜間早朝の場合").
std::string DescribeInWindowWords(const TSearchConditions& conditions);
