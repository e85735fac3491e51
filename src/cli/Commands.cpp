#include "cli/Commands.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <variant>

#include "Version.h"
#include "batch/Batch.h"
#include "batch/ConditionFields.h"
#include "batch/CsvWriter.h"
#include "catalogue/ServiceCodeTable.h"
#include "cli/Regional.h"
#include "cli/Result.h"
#include "cli/ReverseLookup.h"
#include "search/ServiceCodeSearch.h"
#include "search/UnitFormat.h"

namespace {

const char* const SearchUsage =
    "usage: ippatsumaru-cli search [--kind K] [--band B] [--minutes TEXT] [--life-band L] [--continue]\n"
    "                              [--total-time T] [--two-carers] [--grade3] [--time-of-day D]\n"
    "                              [--establishment E]\n"
    "  Prints the code, name and unit count (tab-separated, UTF-8) of one visit, as the window's\n"
    "  search does; a warning goes to standard error with exit status 1. A list option takes a\n"
    "  position (-1 up to the list's last) or the item's exact text as the window shows it.\n";
const char* const TableUsage = "usage: ippatsumaru-cli table\n"
                               "  Prints the built-in service codes and names as CSV.\n";
const char* const CodeUsage =
    "usage: ippatsumaru-cli code CODE\n"
    "  Prints the name of a six-digit service code and every set of window choices that gives it.\n";
// `text` broken after its commas into lines of at most `width` bytes, each
// indented by two spaces.
std::string Wrapped(const std::string& text, std::size_t width)
{
    std::string out, line = "  ";
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t comma = text.find(", ", from);
        const std::size_t end = comma == std::string::npos ? text.size() : comma + 2;
        const std::string word = text.substr(from, end - from);
        if (line.size() + word.size() > width && line.size() > 2) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
            line = "  ";
        }
        line += word;
        from = end;
    }
    return out + line;
}

std::string BatchUsage()
{
    return "usage: ippatsumaru-cli batch [--encoding utf-8|cp932|auto] [--max-record-bytes N] < visits.csv > "
           "codes.csv\n"
           "  Adds status, code, name, units and message to every record of a CSV file with a header line\n"
           "  naming some of the condition columns:\n" +
           Wrapped(ConditionColumnList(), 96) +
           ".\n"
           "  A record longer than N bytes (default " +
           std::to_string(CsvReader::DefaultMaxRecordBytes) +
           ") becomes one error row.\n"
           "  --encoding auto reads the file once first to tell UTF-8 from CP932 (a file, not a pipe).\n"
           "  Exit status: 0 every record ok or warning, 1 some record in error, 2 bad options, an input\n"
           "  that cannot be read as such a file, or a failed read or write.\n";
}

std::string Usage()
{
    return std::string("usage: ippatsumaru-cli COMMAND [OPTIONS]   (ippatsumaru-cli COMMAND --help for more)\n"
                       "  search   look up one visit\n"
                       "  table    list every service code\n"
                       "  code     what a service code means\n"
                       "  batch    look up every visit of a CSV file\n"
                       "  --version, --help\n");
}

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

int Fail(ByteSink& err, std::string_view command, const Failure& failure, const std::string& usage = {})
{
    Say(err, "ippatsumaru-cli " + std::string(command) + ": " + failure.message + "\n" + usage);
    return failure.status;
}

// Writes a command's whole output; a failed write is the user's to hear.
int Emit(ByteSink& out, ByteSink& err, std::string_view command, std::string_view text)
{
    if (out.Write(text)) return ExitStatus::Ok;
    return Fail(err, command, UsageError("cannot write the output: " + out.FailureReason()));
}

// "--name=value" as the option and its value; any other argument as it is.
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& argument)
{
    const auto eq = argument.find('=');
    if (eq == std::string::npos || argument.rfind("--", 0) != 0) return {argument, std::nullopt};
    return {argument.substr(0, eq), argument.substr(eq + 1)};
}

const TConditionFieldInfo* FieldForOption(std::string_view option)
{
    for (const auto& info : ConditionFields) {
        if (info.option == option) return &info;
    }
    return nullptr;
}

Result<TSearchConditions> ParseSearchOptions(const std::vector<std::string>& args)
{
    TSearchConditions conditions;
    std::string totalTimeText;
    for (std::size_t i = 1; i < args.size(); ++i) {
        auto [option, value] = SplitOption(args[i]);
        const TConditionFieldInfo* info = FieldForOption(option);
        if (info == nullptr) return UsageError("unknown option " + args[i]);
        if (IsFlagField(info->field)) {
            if (!value) value = "true";
        } else if (!value) {
            if (i + 1 >= args.size()) return UsageError("option " + option + " needs a value");
            value = args[++i];
        }
        if (auto problem = SetConditionField(conditions, info->field, *value, option, totalTimeText))
            return UsageError(InEnglish(*problem));
    }
    if (auto problem = ResolveTotalTimeText(conditions, totalTimeText, "--total-time"))
        return UsageError(InEnglish(*problem));
    return conditions;
}

int Search(const std::vector<std::string>& args, ByteSink& out, ByteSink& err)
{
    const Result<TSearchConditions> conditions = ParseSearchOptions(args);
    if (!conditions) return Fail(err, "search", conditions.Error());
    const TSearchOutcome outcome = SearchServiceCode(conditions.Value());
    if (const auto* warning = std::get_if<TSearchWarning>(&outcome)) {
        Say(err, warning->MessageText + "\n");
        return ExitStatus::Failed;
    }
    const auto& result = std::get<TSearchResult>(outcome);
    return Emit(out, err, "search",
                result.CodeText + '\t' + result.ServiceName + '\t' +
                    FormatUnitCount(result.UnitCount, UserThousandsSeparator()) + "\n");
}

int Table(const std::vector<std::string>& args, ByteSink& out, ByteSink& err)
{
    if (args.size() != 1) return Fail(err, "table", UsageError("takes no arguments, not " + args[1]), TableUsage);
    CsvWriter writer(out, "\n");
    writer.Cell("code");
    writer.Cell("name");
    writer.EndRecord();
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        writer.Cell(row.Code);
        writer.Cell(row.Name);
        writer.EndRecord();
    }
    writer.Flush();
    if (writer.Failed()) return Fail(err, "table", UsageError("cannot write the output: " + out.FailureReason()));
    return ExitStatus::Ok;
}

int Code(const std::vector<std::string>& args, ByteSink& out, ByteSink& err)
{
    if (args.size() != 2) return Fail(err, "code", UsageError("takes one service code"), CodeUsage);
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        if (row.Code != args[1]) continue;
        std::string text = row.Code + '\t' + row.Name + "\n";
        const auto choices = ChoicesComposing(row.Name);
        if (choices.empty()) text += "an addition-only row: no search composes it\n";
        for (const auto& c : choices) text += DescribeChoices(c) + "\n";
        return Emit(out, err, "code", text);
    }
    return Fail(err, "code", {ExitStatus::Failed, "no service code " + args[1] + " in the table"});
}

// A count given on the command line: digits only (no sign, no blank), at
// least 1, and within what the machine can hold.
std::optional<std::size_t> ParseCount(const std::string& text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

struct BatchCommand {
    BatchOptions options;
    bool sniff = false;  // --encoding auto
};

Result<BatchCommand> ParseBatchOptions(const std::vector<std::string>& args)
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
        if (option != "--encoding" && option != "--max-record-bytes" && option != "--memory-entries")
            return UsageError("unknown option " + args[i]);
        if (!value) {
            if (i + 1 >= args.size()) return UsageError(option + " needs a value");
            value = args[++i];
        }
        if (option == "--encoding") {
            if (*value == "utf-8" || *value == "UTF-8") {
                options.encoding = TTextEncoding::Utf8;
            } else if (*value == "cp932" || *value == "CP932") {
                options.encoding = TTextEncoding::Cp932;
            } else if (*value == "auto") {
                command.sniff = true;
            } else {
                return UsageError("--encoding takes utf-8, cp932 or auto, not " + *value);
            }
        } else {
            const std::optional<std::size_t> count = ParseCount(*value);
            if (!count)
                return UsageError(option + " takes a whole number above 0 written in digits, not '" + *value + "'");
            (option == "--max-record-bytes" ? options.maxRecordBytes : options.memoryEntries) = *count;
        }
    }
    return command;
}

// The batch's words on standard error: its refusal or failure in English,
// as every message of the command line, or its summary in Japanese, as the
// page shows it.
void Report(ByteSink& err, const BatchReport& report)
{
    const std::string prefix = "ippatsumaru-cli batch: ";
    std::string text;
    if (report.failure) {
        text = prefix + InEnglish(*report.failure) + "\n";
    } else {
        for (const std::string& line : SummaryLines(report.summary)) text += prefix + line + "\n";
    }
    for (const BatchMessage& note : report.notes) text += prefix + InEnglish(note) + "\n";
    Say(err, text);
}

int Batch(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err)
{
    const Result<BatchCommand> command = ParseBatchOptions(args);
    if (!command) return Fail(err, "batch", command.Error(), BatchUsage());
    if (command->sniff && !in.CanRewind()) {
        return Fail(err, "batch",
                    UsageError("--encoding auto reads the input twice, first to tell its encoding, and a pipe can "
                               "be read once only: give a file (< visits.csv) or name the encoding (--encoding "
                               "utf-8 or --encoding cp932)"));
    }
    const BatchReport report =
        command->sniff ? RunBatchInEitherEncoding(in, out, command->options) : RunBatch(in, out, command->options);
    if (report.encodingDecided)
        Say(err, "ippatsumaru-cli batch: read the input as " + std::string(EncodingName(report.encoding)) +
                     " (--encoding auto)\n");
    Report(err, report);
    return report.ExitStatus();
}

int Dispatch(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err)
{
    if (args.empty()) {
        Say(err, Usage());
        return ExitStatus::Usage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return Emit(out, err, "--help", Usage());
    if (command == "--version")
        return Emit(out, err, "--version", std::string("ippatsumaru-cli ") + IPPATSUMARU_VERSION + "\n");
    const std::map<std::string, std::string> usages = {
        {"search", SearchUsage}, {"table", TableUsage}, {"code", CodeUsage}, {"batch", BatchUsage()}};
    const auto usage = usages.find(command);
    if (usage == usages.end()) {
        Say(err, "ippatsumaru-cli: unknown command " + command + "\n" + Usage());
        return ExitStatus::Usage;
    }
    if (IsHelp(args)) return Emit(out, err, command, usage->second);
    if (command == "search") return Search(args, out, err);
    if (command == "table") return Table(args, out, err);
    if (command == "code") return Code(args, out, err);
    return Batch(args, in, out, err);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, CommandInput& in, ByteSink& out, ByteSink& err)
{
    return Dispatch(args, in, out, err);
}

int ReportUncaught(ByteSink& err)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        err.Write("ippatsumaru-cli: out of memory; a record may be too large (see batch --max-record-bytes)\n");
    } catch (const std::exception& e) {
        err.Write(std::string("ippatsumaru-cli: ") + e.what() + "\n");
    }
    return 2;
}
