#pragma once

// Every failure the batch and the condition cells can meet, worded: in
// Japanese for the output file, the summary and the page (so that a file
// reads the same whichever made it), in English for the command line's own
// messages.

#include <string>
#include <string_view>

#include "conditions/Problems.h"

// Every text of the user's that a message quotes is cut to a readable
// length (text::Shortened).
std::string InJapanese(const BatchMessage& message);
std::string InEnglish(const BatchMessage& message);

// The columns a batch file may use for the conditions, as a list to read:
// their English names, or their Japanese ones.
std::string ConditionColumnList();
std::string JapaneseConditionColumnList();

// What the clock times give where the user's own cells or options differ,
// and the note to check the time-of-day addition.
struct TTimesOutcome;
std::string TimesNoteInJapanese(const TTimesOutcome& times);
std::string TimesNoteInEnglish(const TTimesOutcome& times);

// The marks a tick cell takes for ticked, or for not ticked, as a list to read.
std::string TickMarkList(bool ticked, std::string_view separator);
