/*
 * Runs one command of the command line, from its arguments to its exit status. RunCommandLine asks
 * for the user's language once and hands it to Dispatch, which answers help itself or passes the
 * arguments to the command's own function. Search and batch first parse their options into a
 * struct, or into a failure that Fail words and turns into the exit status. Answers go to `out`
 * through Emit, a CSV writer or the batch, while notes, warnings and summaries go to `err`. An
 * exception that leaves all this is for ReportUncaught, called from the caller's handler.
 */
#include "cli/Commands.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <variant>

#include "Version.h"
#include "batch/Batch.h"
#include "batch/BatchTemplate.h"
#include "conditions/ConditionFields.h"
#include "batch/CsvWriter.h"
#include "catalogue/ServiceCodeTable.h"
#include "cli/Regional.h"
#include "cli/Result.h"
#include "cli/CliMessages.h"
#include "monthfile/MonthFile.h"
#include "search/ServiceCodeSearch.h"
#include "search/ReverseLookup.h"
#include "search/TotalTimeOptions.h"
#include "search/UnitFormat.h"
#include "text/Utf8.h"
#include "catalogue/ChoiceLists.h"

namespace {

// `text` broken after its commas into lines of at most `width` bytes, each
// indented by two spaces.
std::string Wrapped(const std::string& text, std::size_t width)
{
    // The indent is part of the line from the start, so it counts towards the width. With a width
    // of 10, "aaaa, bbbb, cc" becomes "  aaaa," and "  bbbb, cc": the second line is exactly 10
    // bytes, which still fits.
    std::string out, line = "  ";
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t comma = text.find(", ", from);
        // Each piece keeps its comma and blank, so pieces are joined without adding a separator.
        // The last piece has no comma and runs to the end of the text.
        const std::size_t end = comma == std::string::npos ? text.size() : comma + 2;
        const std::string word = text.substr(from, end - from);
        // A line that holds nothing but its indent is not broken off. A piece wider than the whole
        // width therefore gets a line to itself, too long, without an empty line before it.
        if (line.size() + word.size() > width && line.size() > 2) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
            line = "  ";
        }
        line += word;
        from = end;
    }
    // The last line gets no line break, since the usage text goes on right after the list.
    return out + line;
}

// Each list option's items with their positions, and the marks a tick
// takes, for the search's usage text.
std::string SearchItems(Language lang)
{
    const bool ja = lang == Language::Japanese;
    // Builds one option's line from any list that std::size and an index work on, so that arrays
    // and the vector of total times share it. The number printed is the item's index in the whole
    // list, also when `from` leaves out the first items, because that index is what the option
    // takes.
    const auto line = [](std::string_view option, const auto& items, std::size_t from, std::string_view after) {
        std::string text = "  " + std::string(option) + ":";
        for (std::size_t i = from; i < std::size(items); ++i) {
            text += i == from ? " " : ", ";
            text += std::to_string(i);
            text += ' ';
            text += items[i];
        }
        text += after;
        text += '\n';
        return text;
    };
    using namespace ChoiceLists;
    std::string out = line("--kind", ServiceKinds, 0, "");
    out += line("--band", BodyCareBands, 0, ja ? "（8 は --minutes に 240～999）" : " (8 with --minutes, 240 to 999)");
    out += line("--life-band", LifeSupportBands, 0, "");
    // The total-time items depend on the body-care band, so the usage can show just one example of
    // the list; the text after it says which band it belongs to.
    const std::vector<std::string> total = BuildTotalTimeOptions(1, 0);
    out += line("--total-time", total, 0,
                ja ? "（--band 1 のときの項目。項目は身体介護中心時間で変わります）"
                   : " (the items for --band 1; they follow the body-care band)");
    // Starts at 1 because the item at position 0 means no addition, which the words after the list
    // explain.
    out += line("--time-of-day", TimeOfDayAdditions, 1, ja ? "（0 か省略は加算なし）" : " (0 or none: no addition)");
    out += line("--establishment", EstablishmentAdditions, 1, ja ? "（0 か省略は加算なし）" : " (0 or none: no addition)");
    out += "  --continue, --two-carers, --grade3: " +
           std::string(ja ? "付ければチェックあり。=印 でも（" : "a flag, or =MARK (ticked: ") + TickMarkList(true, " ") +
           (ja ? "／なし: " : "; not: ") + TickMarkList(false, " ") + (ja ? "）\n" : ")\n");
    return out;
}

std::string BatchUsage(Language lang)
{
    // The views in the braces point at temporary strings. These live until the full expression
    // ends, after Words has copied them into its result.
    return Words(lang, CliText::BatchUsage,
                 {Wrapped(ConditionColumnList(), 96), std::to_string(CsvReader::DefaultMaxRecordBytes)});
}

// Starts at 1 because args[0] is the command. Help is found at any later position, even where an
// option would take its value: `search --kind --help` shows the usage.
bool IsHelp(const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return true;
    }
    return false;
}

// A text for the user on standard error; whether it arrived does not
// change the exit status (there is nowhere left to tell).
void Say(ByteSink& err, const std::string& text) { err.Write(text); }

// Returns the failure's status so that a caller can report and leave in one statement. The usage
// text follows the message where a caller passes it.
int Fail(ByteSink& err, std::string_view command, const Failure& failure, const std::string& usage = {})
{
    Say(err, "ippatsumaru-cli " + std::string(command) + ": " + failure.message + "\n" + usage);
    return failure.status;
}

// Writes a command's whole output; a failed write is the user's to hear.
int Emit(ByteSink& out, ByteSink& err, Language lang, std::string_view command, std::string_view text)
{
    // A failed write is reported on the other stream, with the reason `out` gives.
    if (out.Write(text)) return ExitStatus::Ok;
    return Fail(err, command, UsageError(Words(lang, CliText::CannotWrite, {out.FailureReason()})));
}

// Picks the wording for messages that come from the batch and the condition fields, which have
// their own table; Words is for the command line's sentences.
std::string Worded(Language lang, const BatchMessage& message)
{
    return lang == Language::Japanese ? InJapanese(message) : InEnglish(message);
}

// "--name=value" as the option and its value; any other argument as it is.
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& argument)
{
    // Splits at the first equals sign, so a value may contain more of them: "--sheet=a=b" gives
    // "--sheet" and "a=b". "--sheet=" gives an empty value, which is not the same as no value.
    const auto eq = argument.find('=');
    // Arguments that do not start with two dashes stay whole, so a file name may contain an equals
    // sign.
    if (eq == std::string::npos || argument.rfind("--", 0) != 0) return {argument, std::nullopt};
    return {argument.substr(0, eq), argument.substr(eq + 1)};
}

// Finds the field by an exact match of the option, dashes included; null means that no field has
// this option.
const TConditionFieldInfo* FieldForOption(std::string_view option)
{
    for (const auto& info : ConditionFields) {
        if (info.option == option) return &info;
    }
    return nullptr;
}

// What a search's options come to: the conditions to look up, and what the clock times gave, which
// Search needs for its note.
struct SearchRequest {
    TSearchConditions conditions;
    TTimesOutcome times;
};

// Sets each field as its option is read, then finishes the conditions once all of them are known.
// The first problem ends the parsing, so the user hears of one at a time.
Result<SearchRequest> ParseSearchOptions(const std::vector<std::string>& args, Language lang)
{
    SearchRequest request;
    TConditionTexts texts;
    // Names each field by its option, so that a message about it can use the word the user typed.
    for (std::size_t f = 0; f < ConditionFields.size(); ++f) texts.labels[f] = ConditionFields[f].option;
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto [option, value] = SplitOption(args[i]);
        const TConditionFieldInfo* info = FieldForOption(option);
        // Names the argument as it was typed, with its value if it had one.
        if (info == nullptr) return UsageError(Words(lang, CliText::UnknownOption, {args[i]}));
        if (IsFlagField(info->field)) {
            // A flag does not take the next argument as its value: `--continue` alone counts as
            // ticked, and another mark has to be joined to it with an equals sign.
            if (!value) value = "true";
        } else if (!value) {
            if (i + 1 >= args.size()) return UsageError(Words(lang, CliText::NeedsValue, {option}));
            // Takes the next argument whatever it looks like. That is what lets `--kind -1` work,
            // though the value starts with a dash.
            value = args[++i];
        }
        // The option as the table spells it (the same text), which outlives this argument.
        if (auto problem = SetConditionField(request.conditions, info->field, *value, info->option, texts))
            return UsageError(Worded(lang, *problem));
    }
    // Has to come after the loop: the times and the options beside them can be given in any order,
    // and they are compared only when all have been read.
    if (auto problem = FinishConditions(request.conditions, texts, request.times))
        return UsageError(Worded(lang, *problem));
    return request;
}

int Search(const std::vector<std::string>& args, ByteSink& out, ByteSink& err, Language lang)
{
    const Result<SearchRequest> request = ParseSearchOptions(args, lang);
    if (!request) return Fail(err, "search", request.Error());
    const TTimesOutcome& times = request->times;
    // What the times give beside options that differ, and the note to
    // check: on standard error, the answer as ever.
    if (!times.differing.empty() || times.checkTimeOfDay || times.unanswered) {
        // The note does not stop the search or change its exit status.
        Say(err, "ippatsumaru-cli search: " +
                     (lang == Language::Japanese ? TimesNoteInJapanese(times) : TimesNoteInEnglish(times)) + "\n");
    }
    const TSearchOutcome outcome = SearchServiceCode(request->conditions);
    // The outcome holds either a warning or a result. A warning leaves standard output empty and
    // exits with the failed status, so a script can tell it from an answer.
    if (const auto* warning = std::get_if<TSearchWarning>(&outcome)) {
        Say(err, WarningIn(lang, warning->MessageText) + "\n");
        return ExitStatus::Failed;
    }
    const auto& result = std::get<TSearchResult>(outcome);
    return Emit(out, err, lang, "search",
                result.CodeText + '\t' + result.ServiceName + '\t' +
                    FormatUnitCount(result.UnitCount, UserThousandsSeparator()) + "\n");
}

int Table(const std::vector<std::string>& args, ByteSink& out, ByteSink& err, Language lang)
{
    // args[0] is the command itself, so a size of 1 means that nothing was given after it.
    if (args.size() != 1)
        return Fail(err, "table", UsageError(Words(lang, CliText::TakesNoArguments, {args[1]})),
                    Words(lang, CliText::TableUsage));
    CsvWriter writer(out, "\n");
    writer.Cell("code");
    writer.Cell("name");
    writer.Cell("units");
    writer.EndRecord();
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        writer.Cell(row.Code);
        writer.Cell(row.Name);
        // Plain digits, as the batch writes them; none for an addition-only row.
        const std::optional<CodeLookup> found = LookUpCode(row.Code);
        // Quoting and separators are the writer's work; a row without a unit count gets an empty
        // cell, so every record has three.
        writer.Cell(found && found->units ? std::to_string(*found->units) : std::string());
        writer.EndRecord();
    }
    writer.Flush();
    // Asked after the flush, so that a failure in writing the last rows counts too. One check at
    // the end serves for the whole table.
    if (writer.Failed())
        return Fail(err, "table", UsageError(Words(lang, CliText::CannotWrite, {out.FailureReason()})));
    return ExitStatus::Ok;
}

// A code's name and the choices that give it: in English words, or in the
// window's own where the user reads Japanese.
int Code(const std::vector<std::string>& args, ByteSink& out, ByteSink& err, Language lang)
{
    // Two entries are the command and exactly one code.
    if (args.size() != 2)
        return Fail(err, "code", UsageError(Words(lang, CliText::TakesOneCode)), Words(lang, CliText::CodeUsage));
    // Full-width digits, as an input method types them, are the same digits.
    const std::string code = utf8::NarrowedAscii(args[1]);
    const std::optional<CodeLookup> found = LookUpCode(code);
    // The message repeats the code as the user typed it, not in its narrowed form.
    if (!found) return Fail(err, "code", {ExitStatus::Failed, Words(lang, CliText::NoSuchCode, {args[1]})});
    std::string text = found->code + '\t' + found->name;
    if (found->units) text += '\t' + FormatUnitCount(*found->units, UserThousandsSeparator());
    text += "\n";
    // The code is known but nothing in the window leads to it. This is an answer, not an error, so
    // the exit status is that of a normal write.
    if (found->choices.empty()) text += Words(lang, CliText::AdditionOnly) + "\n";
    for (const auto& c : found->choices)
        text += (lang == Language::Japanese ? DescribeInWindowWords(c) : DescribeChoices(c)) + "\n";
    return Emit(out, err, lang, "code", text);
}

// A count given on the command line: digits only (no sign, no blank), at
// least 1, and within what the machine can hold.
std::optional<std::size_t> ParseCount(const std::string& text)
{
    // The test for empty text is needed because all_of is true for an empty range. Checking the
    // digits first keeps out "+5", " 5" and "5k".
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for size_t is reported through `ec` and refused, not cut down. Leading
    // zeros are accepted, so "007" gives 7, while "0" is refused.
    if (ec != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

// What the batch's arguments ask for, before it is checked whether they go together; Batch does
// that.
struct BatchCommand {
    BatchOptions options;
    bool sniff = false;     // --encoding auto
    // Kept apart because the encoding in `options` has a default: without this, `--encoding utf-8`
    // and no option at all would look the same, and BatchFile treats them differently.
    bool encodingGiven = false;
    std::optional<std::string> file;    // a month file (CSV or a workbook) to code beside itself
    std::optional<std::string> sheet;   // --sheet: a workbook's sheet
    std::optional<std::string> output;  // -o: where the result goes instead
    bool writeTemplate = false;  // --template: a month file to start from
    bool listColumns = false;    // --columns: the columns and what they take
};

// Goes through the arguments once, testing flags first, then a file, then options with a value.
// Each branch ends its turn with `continue`, so the last part sees only the options that none of
// them took.
Result<BatchCommand> ParseBatchOptions(const std::vector<std::string>& args, Language lang)
{
    BatchCommand command;
    BatchOptions& options = command.options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto [option, value] = SplitOption(args[i]);
        // Not in the usage text: the plain path that the tests hold the
        // shortcuts to, and a memory small enough to cycle.
        if (option == "--no-shortcuts" && !value) {
            options.shortcuts = false;
            continue;
        }
        // A flag written with a value, such as "--bom=yes", does not match here and ends as an
        // unknown option further down.
        if (option == "--bom" && !value) {
            options.byteOrderMark = ByteOrderMark::Always;
            continue;
        }
        if ((option == "--template" || option == "--columns") && !value) {
            (option == "--template" ? command.writeTemplate : command.listColumns) = true;
            continue;
        }
        // A file to code beside itself.
        if (!args[i].empty() && args[i].front() != '-') {
            // One file at most. The value of an option such as `-o` does not get here, because the
            // branch that reads the option steps past it.
            if (command.file) return UsageError(Words(lang, CliText::TakesNoArguments, {args[i]}));
            command.file = args[i];
            continue;
        }
        // `-o` takes its value from the next argument only, as SplitOption leaves single-dash
        // arguments whole; `--output` and `--sheet` can also be joined to theirs with an equals
        // sign.
        if (option == "--sheet" || option == "-o" || option == "--output") {
            if (!value) {
                if (i + 1 >= args.size()) return UsageError(Words(lang, CliText::NeedsValue, {option}));
                value = args[++i];
            }
            (option == "--sheet" ? command.sheet : command.output) = *value;
            continue;
        }
        // Tested before a value is looked for, so that a mistyped option at the end is called
        // unknown and not said to lack a value.
        if (option != "--encoding" && option != "--max-record-bytes" && option != "--memory-entries")
            return UsageError(Words(lang, CliText::UnknownOption, {args[i]}));
        if (!value) {
            if (i + 1 >= args.size()) return UsageError(Words(lang, CliText::NeedsValue, {option}));
            value = args[++i];
        }
        if (option == "--encoding") {
            command.encodingGiven = true;
            if (*value == "utf-8" || *value == "UTF-8") {
                options.encoding = TTextEncoding::Utf8;
            } else if (*value == "cp932" || *value == "CP932") {
                options.encoding = TTextEncoding::Cp932;
            } else if (*value == "auto") {
                // The encoding in `options` is left as it was; the flag is what makes the batch
                // find it out from the input.
                command.sniff = true;
            } else {
                return UsageError(Words(lang, CliText::EncodingChoices, {*value}));
            }
        } else {
            // Only the two counts are left at this point, so one check serves both, and the line
            // that stores the number picks the field.
            const std::optional<std::size_t> count = ParseCount(*value);
            if (!count) return UsageError(Words(lang, CliText::DigitsOnly, {option, *value}));
            (option == "--max-record-bytes" ? options.maxRecordBytes : options.memoryEntries) = *count;
        }
    }
    return command;
}

// The batch's words on standard error, in the user's language: its refusal
// or failure, or its summary, and its notes.
void Report(ByteSink& err, const BatchReport& report, Language lang)
{
    // Every line gets this prefix. The text is gathered into one string and sent in a single write
    // at the end.
    const std::string prefix = "ippatsumaru-cli batch: ";
    std::string text;
    if (report.failure) {
        text = prefix + Worded(lang, *report.failure) + "\n";
        // The Japanese sentence is the windows' too, which have a list for it.
        if (lang == Language::Japanese && report.failure->problem == BatchProblem::HeaderInOtherEncoding)
            text += prefix + Words(lang, CliText::OtherEncodingOption,
                                   {report.failure->encoding == TTextEncoding::Utf8 ? "cp932" : "utf-8"}) + "\n";
    } else {
        // Without a failure the summary's lines come first and then the first errors, both from
        // the same summary.
        const bool ja = lang == Language::Japanese;
        for (const std::string& line : ja ? SummaryLines(report.summary) : SummaryLinesInEnglish(report.summary))
            text += prefix + line + "\n";
        for (const std::string& line : ja ? FirstErrorLines(report.summary) : FirstErrorLinesInEnglish(report.summary))
            text += prefix + line + "\n";
    }
    // The notes follow in either case, after a failure as well as after a summary.
    for (const BatchMessage& note : report.notes) text += prefix + Worded(lang, note) + "\n";
    Say(err, text);
}

// A month file coded beside itself, as the windows code one: a CSV file
// (its encoding told from it unless given) or a workbook, the result under
// a name of its own, never over a file.
int BatchFile(const BatchCommand& command, ByteSink& err, Language lang)
{
    const std::filesystem::path input = monthfile::PathFromUtf8(*command.file);
    std::error_code missing;
    // This overload reports trouble through the error code instead of throwing. A directory is not
    // a regular file, so it gets the same message as a missing name.
    if (!std::filesystem::is_regular_file(input, missing))
        return Fail(err, "batch", UsageError(Words(lang, CliText::NoSuchFile, {*command.file})));
    monthfile::JobOptions options;
    // Without `--encoding` the job finds the encoding out, unlike the batch on standard input,
    // which then uses the default in its options. An explicit auto leads to the same choice.
    options.encoding = !command.encodingGiven || command.sniff            ? monthfile::Encoding::Auto
                       : command.options.encoding == TTextEncoding::Cp932 ? monthfile::Encoding::Cp932
                                                                          : monthfile::Encoding::Utf8;
    options.byteOrderMark = command.options.byteOrderMark;
    options.maxRecordBytes = command.options.maxRecordBytes;
    if (command.sheet) options.sheet = *command.sheet;
    if (command.output) {
        options.output = monthfile::PathFromUtf8(*command.output);
        std::error_code taken;
        // Checked before the job starts, so that the user hears of a taken name before the work is
        // done. Without `-o` the path in the options stays empty and the job chooses the name.
        if (std::filesystem::exists(options.output, taken))
            return Fail(err, "batch", UsageError(Words(lang, CliText::WouldReplace, {*command.output})));
    }
    const monthfile::Outcome outcome = monthfile::MonthFileJob(input, options).Run();
    const std::string prefix = "ippatsumaru-cli batch: ";
    // Said ahead of the result and also when the job fails, since the encoding that was decided on
    // may explain the failure.
    if (outcome.report.encodingDecided)
        Say(err, prefix + Words(lang, CliText::ReadAs, {EncodingName(outcome.report.encoding)}) + "\n");
    if (outcome.kind == monthfile::Outcome::Kind::Done) {
        if (!outcome.sheet.empty()) Say(err, prefix + Words(lang, CliText::ReadSheet, {outcome.sheet}) + "\n");
        Report(err, outcome.report, lang);
        Say(err, prefix + Words(lang, CliText::Wrote, {monthfile::Utf8Of(outcome.result)}) + "\n");
        // The file was written, but records in error still show in the exit status, as they do for
        // standard input.
        return outcome.report.ExitStatus();
    }
    // The batch's own failure goes through Report and is worded in the user's language.
    if (outcome.report.failure) {
        Report(err, outcome.report, lang);
    } else {
        // Past the batch: the result could not be put in place (its words are the windows').
        for (const std::string& line : outcome.lines) Say(err, prefix + line + "\n");
    }
    // The job is not done here, so a status of Ok must not get out: a script would take it for a
    // written result.
    return outcome.exitStatus == ExitStatus::Ok ? ExitStatus::Usage : outcome.exitStatus;
}

// Settles what was asked in a fixed order: the template or column list, then a file, then standard
// input. Combinations that do not go together are refused before any input is read.
int Batch(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err, Language lang)
{
    const Result<BatchCommand> command = ParseBatchOptions(args, lang);
    if (!command) return Fail(err, "batch", command.Error(), BatchUsage(lang));
    if (command->writeTemplate || command->listColumns) {
        // `--template --encoding cp932` passes, because a template can be written in either
        // encoding; auto has no input to judge by. The column list goes with neither an encoding
        // nor the template.
        if (command->sniff || (command->listColumns && (command->writeTemplate || command->encodingGiven)))
            return Fail(err, "batch", UsageError(Words(lang, CliText::TemplateOptions)), BatchUsage(lang));
        return Emit(out, err, lang, "batch",
                    command->listColumns ? ColumnGuideMarkdown() : BatchTemplate(command->options.encoding));
    }
    if ((command->sheet || command->output) && !command->file)
        return Fail(err, "batch", UsageError(Words(lang, CliText::FileOptions)), BatchUsage(lang));
    if (command->file) {
        if (command->writeTemplate || command->listColumns)
            return Fail(err, "batch", UsageError(Words(lang, CliText::TemplateOptions)), BatchUsage(lang));
        return BatchFile(command.Value(), err, lang);
    }
    // Finding the encoding takes one reading and the batch a second, so an input that cannot start
    // over is refused before its first byte is used up.
    if (command->sniff && !in.CanRewind())
        return Fail(err, "batch", UsageError(Words(lang, CliText::AutoNeedsAFile)));
    const BatchReport report =
        command->sniff ? RunBatchInEitherEncoding(in, out, command->options) : RunBatch(in, out, command->options);
    // Set when the encoding was found out from the input; the line comes before the summary.
    if (report.encodingDecided)
        Say(err, "ippatsumaru-cli batch: " + Words(lang, CliText::ReadAs, {EncodingName(report.encoding)}) + "\n");
    Report(err, report, lang);
    return report.ExitStatus();
}

// Answers the general requests first, then makes sure that the command is known, then looks for a
// help option, and only then runs the command. Help therefore works beside options that would be
// refused.
int Dispatch(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err, Language lang)
{
    const std::string usage = Words(lang, CliText::Usage);
    if (args.empty()) {
        // With no arguments the usage goes to standard error with the usage status; asked for by
        // `--help` it is the answer and goes to standard output.
        Say(err, usage);
        return ExitStatus::Usage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return Emit(out, err, lang, "--help", usage);
    if (command == "--version")
        return Emit(out, err, lang, "--version", std::string("ippatsumaru-cli ") + IPPATSUMARU_VERSION + "\n");
    // Serves as the list of known commands as well as their help. A new command needs an entry
    // here and its own test below, because whatever passes those tests is run as a batch.
    const std::map<std::string, std::string> usages = {{"search", Words(lang, CliText::SearchUsage, {SearchItems(lang)})},
                                                       {"table", Words(lang, CliText::TableUsage)},
                                                       {"code", Words(lang, CliText::CodeUsage)},
                                                       {"batch", BatchUsage(lang)}};
    const auto found = usages.find(command);
    if (found == usages.end()) {
        Say(err, "ippatsumaru-cli: " + Words(lang, CliText::UnknownCommand, {command}) + "\n" + usage);
        return ExitStatus::Usage;
    }
    if (IsHelp(args)) return Emit(out, err, lang, command, found->second);
    if (command == "search") return Search(args, out, err, lang);
    if (command == "table") return Table(args, out, err, lang);
    if (command == "code") return Code(args, out, err, lang);
    // The map has let four names through and three are handled above, so this is batch, the one
    // command that reads standard input.
    return Batch(args, in, out, err, lang);
}

}  // namespace

// Expects the arguments without the program's name: the first one is taken as the command.
int RunCommandLine(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err)
{
    return Dispatch(args, in, out, err, UserLanguage());
}

// To be called inside a catch handler. It throws the current exception again to find its type, and
// with none in flight that would end the program.
int ReportUncaught(ByteSink& err)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, so that the user gets a hint about large
        // records instead of the library's own text.
        err.Write("ippatsumaru-cli: " + Words(UserLanguage(), CliText::OutOfMemory) + "\n");
    } catch (const std::exception& e) {
        err.Write(std::string("ippatsumaru-cli: ") + e.what() + "\n");
    }
    // The usage status also stands for failures that are not the user's options, as the batch's
    // help text says of failed reads and writes.
    return ExitStatus::Usage;
}
