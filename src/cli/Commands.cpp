#include "cli/Commands.h"

#include <clocale>
#include <istream>
#include <ostream>
#include <variant>

#include "catalogue/ServiceCodeTable.h"
#include "cli/Batch.h"
#include "cli/ConditionFields.h"
#include "cli/CsvWriter.h"
#include "cli/ReverseLookup.h"
#include "search/ServiceCodeSearch.h"
#include "search/UnitFormat.h"

namespace {

constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;

const char* const UsageText =
    "usage:\n"
    "  ippatsumaru-cli search [--kind K] [--band B] [--minutes TEXT] [--life-band L] [--continue]\n"
    "                         [--total-time T] [--two-carers] [--grade3] [--time-of-day D]\n"
    "                         [--establishment E]\n"
    "      a list option takes a position (-1 up to the list's last) or the item's exact text\n"
    "  ippatsumaru-cli table\n"
    "  ippatsumaru-cli code CODE\n"
    "  ippatsumaru-cli batch [--encoding utf-8|cp932] < visits.csv > codes.csv\n";

// The user's regional thousands separator, as the window uses it.
std::string ThousandsSeparator()
{
    std::setlocale(LC_NUMERIC, "");
    const char* separator = std::localeconv()->thousands_sep;
    std::string result = separator != nullptr ? separator : "";
    std::setlocale(LC_NUMERIC, "C");
    return result;
}

const TConditionFieldInfo* FieldForOption(std::string_view option)
{
    for (const auto& info : ConditionFields) {
        if (info.option == option) return &info;
    }
    return nullptr;
}

int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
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
        if (info == nullptr) {
            err << "ippatsumaru-cli search: unknown option " << args[i] << "\n" << UsageText;
            return Usage;
        }
        if (IsFlagField(info->field)) {
            if (!value) value = "true";
        } else if (!value) {
            if (i + 1 >= args.size()) {
                err << "ippatsumaru-cli search: option " << option << " needs a value\n";
                return Usage;
            }
            value = args[++i];
        }
        const std::string error = SetConditionField(conditions, info->field, *value, option, totalTimeText);
        if (!error.empty()) {
            err << "ippatsumaru-cli search: " << error << "\n";
            return Usage;
        }
    }
    if (const std::string error = ResolveTotalTimeText(conditions, totalTimeText, "--total-time"); !error.empty()) {
        err << "ippatsumaru-cli search: " << error << "\n";
        return Usage;
    }

    const TSearchOutcome outcome = SearchServiceCode(conditions);
    if (const auto* warning = std::get_if<TSearchWarning>(&outcome)) {
        err << warning->MessageText << "\n";
        return Failed;
    }
    const auto& result = std::get<TSearchResult>(outcome);
    out << result.CodeText << '\t' << result.ServiceName << '\t'
        << FormatUnitCount(result.UnitCount, ThousandsSeparator()) << "\n";
    return Ok;
}

int Table(std::ostream& out)
{
    CsvWriter writer(out, "\n");
    writer.Cell("code");
    writer.Cell("name");
    writer.EndRecord();
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        writer.Cell(row.Code);
        writer.Cell(row.Name);
        writer.EndRecord();
    }
    return Ok;
}

int Code(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        err << UsageText;
        return Usage;
    }
    const auto& rows = TServiceCodeTable::Builtin().Rows();
    for (const auto& row : rows) {
        if (row.Code != args[1]) continue;
        out << row.Code << '\t' << row.Name << "\n";
        const auto choices = ChoicesComposing(row.Name);
        if (choices.empty()) out << "an addition-only row: no search composes it\n";
        for (const auto& c : choices) out << DescribeChoices(c) << "\n";
        return Ok;
    }
    err << "ippatsumaru-cli code: no service code " << args[1] << " in the table\n";
    return Failed;
}

int Batch(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    TTextEncoding encoding = TTextEncoding::Utf8;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--encoding" && i + 1 < args.size()) {
            value = args[++i];
        } else if (args[i].rfind("--encoding=", 0) == 0) {
            value = args[i].substr(11);
        } else {
            err << "ippatsumaru-cli batch: unknown option " << args[i] << "\n" << UsageText;
            return Usage;
        }
        if (value == "utf-8" || value == "UTF-8") {
            encoding = TTextEncoding::Utf8;
        } else if (value == "cp932" || value == "CP932") {
            encoding = TTextEncoding::Cp932;
        } else {
            err << "ippatsumaru-cli batch: --encoding takes utf-8 or cp932, not " << value << "\n";
            return Usage;
        }
    }
    return RunBatch(in, out, err, encoding);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << UsageText;
        return Usage;
    }
    const std::string& command = args[0];
    if (command == "search") return Search(args, out, err);
    if (command == "table" && args.size() == 1) return Table(out);
    if (command == "code") return Code(args, out, err);
    if (command == "batch") return Batch(args, in, out, err);
    if (command == "--help" || command == "-h" || command == "help") {
        out << UsageText;
        return Ok;
    }
    err << "ippatsumaru-cli: unknown command " << command << "\n" << UsageText;
    return Usage;
}
