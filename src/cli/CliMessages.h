#pragma once

// Every sentence of the command line's own, in English and in Japanese: one
// table, worded in the user's language. (The batch's messages are its own
// table's, worded the same way; its output file stays Japanese.)

#include <initializer_list>
#include <string>
#include <string_view>

enum class Language { English, Japanese };

// The user's language: Japanese where the locale says so (LC_ALL,
// LC_MESSAGES or LANG on Linux; the user's interface language on Windows),
// English otherwise.
Language UserLanguage();

enum class CliText {
    Usage,
    SearchUsage,
    TableUsage,
    CodeUsage,
    BatchUsage,  // {1}: the condition columns, {2}: the default record limit
    UnknownCommand,  // {1}
    UnknownOption,   // {1}
    NeedsValue,      // {1}: the option
    CannotWrite,     // {1}: the cause
    TakesNoArguments,  // {1}: the first one given
    TakesOneCode,
    NoSuchCode,          // {1}
    AdditionOnly,        // an addition-only row: no search composes it
    Units,               // {1}: the unit count
    EncodingChoices,     // {1}: what was given
    DigitsOnly,          // {1}: the option, {2}: what was given
    AutoNeedsAFile,
    TemplateOptions,     // --template and --columns take no --encoding auto, nor each other
    ReadAs,              // {1}: the encoding
    OtherEncodingOption, // {1}: the other encoding's option value
    FileOptions,         // --sheet and -o go with a file
    NoSuchFile,          // {1}
    WouldReplace,        // {1}: -o names a file that exists
    ReadSheet,           // {1}: the workbook's sheet
    Wrote,               // {1}: the result
    OutOfMemory,
    IncompleteConditions,  // the search's warnings
    TooFewMinutes,
};

// The sentence in `language`, with "{1}", "{2}" ... replaced by `args`.
std::string Words(Language language, CliText text, std::initializer_list<std::string_view> args = {});

// A search warning (the core's Japanese sentence) in `language`.
std::string WarningIn(Language language, std::string_view japanese);
