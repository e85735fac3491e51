#include "cli/Commands.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <variant>

#include "Version.h"
#include "catalogue/ServiceCodeTable.h"
#include "cli/Batch.h"
#include "cli/ConditionFields.h"
#include "cli/CsvWriter.h"
#include "cli/FdStreams.h"
#include "cli/Result.h"
#include "cli/ReverseLookup.h"
#include "search/ServiceCodeSearch.h"
#include "search/UnitFormat.h"
#include "text/Utf8.h"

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
const char* const BatchUsage =
    "usage: ippatsumaru-cli batch [--encoding utf-8|cp932] [--max-record-bytes N] < visits.csv > codes.csv\n"
    "  Adds status, code, name, units and message to every record of a CSV file with a header line\n"
    "  naming some of the columns ServiceKind, BodyCareBand, BodyCareMinutes, LifeSupportBand,\n"
    "  ContinueLifeSupport, TotalTimeOption, TwoCarers, Grade3Carer, TimeOfDayAddition and\n"
    "  EstablishmentAddition. A record longer than N bytes (default 67108864) becomes one error row.\n"
    "  Exit status: 0 every record ok or warning, 1 some record in error, 2 bad options, an input\n"
    "  that cannot be read as such a file, or a failed read or write.\n";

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

int Fail(std::ostream& err, std::string_view command, const Failure& failure, const char* usage = nullptr)
{
    err << "ippatsumaru-cli " << command << ": " << failure.message << "\n";
    if (usage != nullptr) err << usage;
    return failure.status;
}

// The user's regional thousands separator, in UTF-8 whatever the locale's
// own encoding.
std::string ThousandsSeparator()
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const char* separator = std::localeconv()->thousands_sep;
    std::string utf8;
    if (separator != nullptr) {
        std::mbstate_t state{};
        const char* p = separator;
        const char* const end = separator + std::strlen(separator);
        while (p < end) {
            wchar_t wc = 0;
            const std::size_t used = std::mbrtowc(&wc, p, static_cast<std::size_t>(end - p), &state);
            if (used == 0 || used > static_cast<std::size_t>(end - p)) break;  // unreadable: no separator
            utf8::Append(utf8, static_cast<char32_t>(wc));
            p += used;
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
    return utf8;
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
        std::string option = args[i];
        std::optional<std::string> value;
        if (const auto eq = option.find('='); eq != std::string::npos && option.rfind("--", 0) == 0) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        const TConditionFieldInfo* info = FieldForOption(option);
        if (info == nullptr) return UsageError("unknown option " + args[i]);
        if (IsFlagField(info->field)) {
            if (!value) value = "true";
        } else if (!value) {
            if (i + 1 >= args.size()) return UsageError("option " + option + " needs a value");
            value = args[++i];
        }
        if (Status set = SetConditionField(conditions, info->field, *value, option, totalTimeText); !set)
            return set.Error();
    }
    if (Status resolved = ResolveTotalTimeText(conditions, totalTimeText, "--total-time"); !resolved)
        return resolved.Error();
    return conditions;
}

int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const Result<TSearchConditions> conditions = ParseSearchOptions(args);
    if (!conditions) return Fail(err, "search", conditions.Error());
    const TSearchOutcome outcome = SearchServiceCode(conditions.Value());
    if (const auto* warning = std::get_if<TSearchWarning>(&outcome)) {
        err << warning->MessageText << "\n";
        return ExitStatus::Failed;
    }
    const auto& result = std::get<TSearchResult>(outcome);
    out << result.CodeText << '\t' << result.ServiceName << '\t'
        << FormatUnitCount(result.UnitCount, ThousandsSeparator()) << "\n";
    return ExitStatus::Ok;
}

int Table(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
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
    return ExitStatus::Ok;
}

int Code(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) return Fail(err, "code", UsageError("takes one service code"), CodeUsage);
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        if (row.Code != args[1]) continue;
        out << row.Code << '\t' << row.Name << "\n";
        const auto choices = ChoicesComposing(row.Name);
        if (choices.empty()) out << "an addition-only row: no search composes it\n";
        for (const auto& c : choices) out << DescribeChoices(c) << "\n";
        return ExitStatus::Ok;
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

Result<BatchOptions> ParseBatchOptions(const std::vector<std::string>& args)
{
    BatchOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        if (const auto eq = option.find('='); eq != std::string::npos && option.rfind("--", 0) == 0) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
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
            } else {
                return UsageError("--encoding takes utf-8 or cp932, not " + *value);
            }
        } else {
            const std::optional<std::size_t> count = ParseCount(*value);
            if (!count)
                return UsageError(option + " takes a whole number above 0 written in digits, not '" + *value + "'");
            (option == "--max-record-bytes" ? options.maxRecordBytes : options.memoryEntries) = *count;
        }
    }
    return options;
}

int Batch(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const Result<BatchOptions> options = ParseBatchOptions(args);
    if (!options) return Fail(err, "batch", options.Error(), BatchUsage);
    return RunBatch(in, out, err, options.Value());
}

int Dispatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << Usage();
        return ExitStatus::Usage;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage();
        return ExitStatus::Ok;
    }
    if (command == "--version") {
        out << "ippatsumaru-cli " << IPPATSUMARU_VERSION << "\n";
        return ExitStatus::Ok;
    }
    const std::map<std::string, const char*> usages = {
        {"search", SearchUsage}, {"table", TableUsage}, {"code", CodeUsage}, {"batch", BatchUsage}};
    const auto usage = usages.find(command);
    if (usage == usages.end()) {
        err << "ippatsumaru-cli: unknown command " << command << "\n" << Usage();
        return ExitStatus::Usage;
    }
    if (IsHelp(args)) {
        out << usage->second;
        return ExitStatus::Ok;
    }
    if (command == "search") return Search(args, out, err);
    if (command == "table") return Table(args, out, err);
    if (command == "code") return Code(args, out, err);
    return Batch(args, in, out, err);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const int status = Dispatch(args, in, out, err);
    // Every command's output reaches its destination, or the user hears why
    // (the batch, which stops at the first failed write, has said so).
    out.flush();
    if (!out && status != ExitStatus::Usage) {
        err << "ippatsumaru-cli: cannot write the output: " << WriteFailureReason(out) << "\n";
        return ExitStatus::Usage;
    }
    return status;
}
