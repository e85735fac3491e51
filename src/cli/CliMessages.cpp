/*
 * Holds the command line's sentences in both languages and puts them together on request. Words
 * finds a sentence by its key, picks the wording for the language and fills the numbered places
 * from the caller's arguments. WarningIn starts from the other end: it takes a Japanese warning,
 * finds the key whose Japanese sentence equals it and asks Words for the English one. The table is
 * constant and nothing is kept between calls, so the two functions can be called in any order.
 */
#include "cli/CliMessages.h"

#include <array>
#include <utility>

#include "search/ServiceCodeSearch.h"

namespace {

// One row of Table: a key and its sentence in each language. Rows are found by key, not by
// position, so their order need not follow the enum's. The two wordings of a row may use the
// numbered places in a different order, since each place names its argument.
struct Sentence {
    CliText text;
    // Both wordings are views that own nothing, so a row must be given text that lasts as long as
    // the program, as a string literal does.
    std::string_view english;
    // The last two rows take the search's own constants here instead of a second copy of the text.
    // WarningIn compares whole sentences, so a copy that drifted from the search's wording would
    // no longer match.
    std::string_view japanese;
};

// clang-format off
constexpr Sentence Table[] = {
    {CliText::Usage,
     "usage: ippatsumaru-cli COMMAND [OPTIONS]   (ippatsumaru-cli COMMAND --help for more)\n"
     "  search   look up one visit\n"
     "  table    list every service code\n"
     "  code     what a service code means\n"
     "  batch    look up every visit of a CSV file\n"
     "  --version, --help\n",
     "使い方: ippatsumaru-cli コマンド [オプション]   (詳しくは ippatsumaru-cli コマンド --help)\n"
     "  search   1 回の訪問のサービスコードを調べます\n"
     "  table    サービスコードをすべて書き出します\n"
     "  code     サービスコードの意味を調べます\n"
     "  batch    CSV ファイルの訪問をまとめて調べます\n"
     "  --version, --help\n"},
    {CliText::SearchUsage,
     "usage: ippatsumaru-cli search [--kind K] [--band B] [--minutes TEXT] [--life-band L] [--continue]\n"
     "                              [--total-time T] [--two-carers] [--grade3] [--time-of-day D]\n"
     "                              [--establishment E] [--start HH:MM --end HH:MM]\n"
     "  Prints the code, name and unit count (tab-separated, UTF-8) of one visit, as the window's\n"
     "  search does; a warning goes to standard error with exit status 1. A list option takes a\n"
     "  position (-1 up to the list's last) or the item's text as the window shows it (a service\n"
     "  kind with or without its leading イ．, ロ．or ハ．). --start and --end give the visit's clock\n"
     "  times: they set the minutes, the band and the time-of-day addition (an option given that\n"
     "  differs wins, with a note on standard error). The items of each list:\n{1}",
     "使い方: ippatsumaru-cli search [--kind K] [--band B] [--minutes 分] [--life-band L] [--continue]\n"
     "                              [--total-time T] [--two-carers] [--grade3] [--time-of-day D]\n"
     "                              [--establishment E] [--start 時:分 --end 時:分]\n"
     "  1 回の訪問のサービスコード、サービス名称、単位数を、画面の検索と同じように（タブ区切り、UTF-8 で）\n"
     "  書き出します。警告は標準エラーに書き、終了コードは 1 です。リストのオプションには位置（-1 から\n"
     "  リストの最後まで）か、画面に出るとおりの項目（サービス内容は先頭の イ．ロ．ハ．を省いても可）を\n"
     "  指定します。--start と --end は訪問の開始・終了時刻で、分・時間区分・時間帯加算を決めます\n"
     "  （違う値のオプションがあればそちらを使い、標準エラーに知らせます）。リストの項目:\n{1}"},
    {CliText::TableUsage,
     "usage: ippatsumaru-cli table\n"
     "  Prints the built-in service codes and names as CSV.\n",
     "使い方: ippatsumaru-cli table\n"
     "  組み込みのサービスコードとサービス名称を CSV で書き出します。\n"},
    {CliText::CodeUsage,
     "usage: ippatsumaru-cli code CODE\n"
     "  Prints the name of a six-digit service code and every set of window choices that gives it.\n",
     "使い方: ippatsumaru-cli code サービスコード\n"
     "  6 桁のサービスコードのサービス名称と、そのコードになる画面の選び方をすべて書き出します。\n"},
    {CliText::BatchUsage,
     "usage: ippatsumaru-cli batch [--encoding utf-8|cp932|auto] [--bom] [--max-record-bytes N] < visits.csv > codes.csv\n"
     "       ippatsumaru-cli batch [options] [--sheet NAME] [-o FILE] visits.xlsx|visits.csv\n"
     "       ippatsumaru-cli batch --template [--encoding utf-8|cp932] > month.csv\n"
     "       ippatsumaru-cli batch --columns\n"
     "  Adds status, code, name, units and message to every record of a CSV file with a header line\n"
     "  naming some of the condition columns:\n{1}.\n"
     "  Each may also be named in the window's words (サービス内容, ２人の介護員等, ...: --columns lists\n"
     "  them and what they take); then the added columns and statuses are in Japanese as well.\n"
     "  --template writes a month file to start from (UTF-8 with a byte-order mark unless cp932).\n"
     "  A record longer than N bytes (default {2}) becomes one error row.\n"
     "  --encoding auto reads the file once first to tell UTF-8 from CP932 (a file, not a pipe).\n"
     "  --bom starts a UTF-8 result with a byte-order mark, as Excel needs to read it (as the input\n"
     "  did otherwise).\n"
     "  Given a file, a workbook (.xlsx, .xlsm) or a CSV file, it writes the result beside it as\n"
     "  visits_コード付き.xlsx (or .csv; -o FILE elsewhere), never over a file; a CSV file's encoding\n"
     "  is told from it unless given. --sheet names the workbook's sheet (else the first whose header\n"
     "  names a condition column).\n"
     "  Exit status: 0 every record ok or warning, 1 some record in error, 2 bad options, an input\n"
     "  that cannot be read as such a file, or a failed read or write.\n",
     "使い方: ippatsumaru-cli batch [--encoding utf-8|cp932|auto] [--bom] [--max-record-bytes N] < visits.csv > codes.csv\n"
     "       ippatsumaru-cli batch [オプション] [--sheet シート名] [-o ファイル] visits.xlsx|visits.csv\n"
     "       ippatsumaru-cli batch --template [--encoding utf-8|cp932] > month.csv\n"
     "       ippatsumaru-cli batch --columns\n"
     "  1 行目に列の名前（条件の列のいくつか:\n{1}）がある CSV ファイルの\n"
     "  各レコードに、status、code、name、units、message の列を足します。\n"
     "  条件の列は画面のことば（サービス内容、２人の介護員等 など。--columns で一覧）でも書けて、そのときは\n"
     "  足す列（状態、サービスコード、サービス名称、単位数、メッセージ）と状態も日本語になります。\n"
     "  --template は、書き始めに使うひな形を書き出します（cp932 を指定しなければ BOM 付き UTF-8）。\n"
     "  N バイト（既定は {2}）を超えるレコードは 1 行のエラーになります。\n"
     "  --encoding auto は、まずファイルを読んで UTF-8 か CP932 かを決めます（パイプではなくファイルに）。\n"
     "  --bom を付けると、UTF-8 の結果の先頭に BOM を付けます（Excel で開くため。付けなければ入力のとおり）。\n"
     "  ファイル（ブック .xlsx・.xlsm か CSV ファイル）を指定すると、結果をその隣に visits_コード付き.xlsx\n"
     "  （または .csv。-o で別の場所）として書きます。ファイルを上書きすることはありません。CSV ファイルの\n"
     "  文字コードは、指定しなければファイルから決めます。--sheet でブックのシートを選べます（選ばなければ、\n"
     "  見出し行に条件の列の名前がある最初のシート）。\n"
     "  終了コード: 0 すべて正常か警告、1 エラーのレコードあり、2 オプションの誤り、読めない入力、\n"
     "  読み書きの失敗。\n"},
    {CliText::UnknownCommand, "unknown command {1}", "{1} というコマンドはありません"},
    {CliText::UnknownOption, "unknown option {1}", "{1} というオプションはありません"},
    {CliText::NeedsValue, "option {1} needs a value", "オプション {1} には値が必要です"},
    {CliText::CannotWrite, "cannot write the output: {1}", "出力を書き込めません: {1}"},
    {CliText::TakesNoArguments, "takes no arguments, not {1}", "引数はとりません（{1} があります）"},
    {CliText::TakesOneCode, "takes one service code", "サービスコードを 1 つ指定してください"},
    {CliText::NoSuchCode, "no service code {1} in the table", "サービスコード {1} はありません"},
    {CliText::AdditionOnly, "an addition-only row: no search composes it", "加算だけの行です。どの検索でもこのコードにはなりません"},
    {CliText::Units, "units {1}", "単位数 {1}"},
    {CliText::EncodingChoices, "--encoding takes utf-8, cp932 or auto, not {1}",
     "--encoding には utf-8、cp932、auto のどれかを指定してください（{1} は使えません）"},
    {CliText::DigitsOnly, "{1} takes a whole number above 0 written in digits, not '{2}'",
     "{1} には 0 より大きい整数を数字だけで指定してください（'{2}' は使えません）"},
    {CliText::AutoNeedsAFile,
     "--encoding auto reads the input twice, first to tell its encoding, and a pipe can be read once only: give a "
     "file (< visits.csv) or name the encoding (--encoding utf-8 or --encoding cp932)",
     "--encoding auto は文字コードを決めるために入力を 2 回読みますが、パイプは 1 回しか読めません。"
     "ファイルを渡すか（< visits.csv）、文字コードを指定してください（--encoding utf-8 か --encoding cp932）"},
    {CliText::TemplateOptions,
     "--template takes --encoding utf-8 or cp932 only, and --columns takes no other option",
     "--template には --encoding utf-8 か cp932 だけ、--columns にはほかのオプションを付けられません"},
    {CliText::ReadAs, "read the input as {1} (--encoding auto)", "入力を {1} として読み込みました（--encoding auto）"},
    {CliText::FileOptions, "--sheet and -o go with a file to code (batch visits.xlsx --sheet 1月)",
     "--sheet と -o は、ファイルを指定したときに使えます（batch visits.xlsx --sheet 1月）"},
    {CliText::NoSuchFile, "no file {1}", "ファイル {1} はありません"},
    {CliText::WouldReplace, "{1} exists already: nothing is written over it", "{1} はすでにあります。上書きはしません"},
    {CliText::ReadSheet, "read the sheet '{1}'", "シート「{1}」を読み込みました"},
    {CliText::Wrote, "wrote {1}", "{1} に書きました"},
    {CliText::OtherEncodingOption, "read it with --encoding {1} or --encoding auto",
     "--encoding {1} か --encoding auto を付けて読み込み直してください"},
    {CliText::OutOfMemory, "out of memory; a record may be too large (see batch --max-record-bytes)",
     "メモリが足りません。大きすぎるレコードがあるかもしれません（batch --max-record-bytes を参照）"},
    {CliText::IncompleteConditions, "The service code could not be found.\nCheck the search conditions.",
     SearchWarnings::IncompleteConditions},
    {CliText::TooFewMinutes, "For body care of four hours or more,\nenter 240 minutes or more.",
     SearchWarnings::TooFewMinutes},
};
// clang-format on

}  // namespace

// Works in two passes: a search of Table for the pattern, then one walk over its bytes that copies
// them and puts arguments in the numbered places. With Units and the argument 250, "units {1}"
// becomes "units 250". A key without a row leaves the pattern empty and gives an empty string, so
// a new CliText needs a row too.
std::string Words(Language language, CliText text, std::initializer_list<std::string_view> args)
{
    std::string_view pattern;
    for (const Sentence& s : Table) {
        // The search does not stop at a match; with two rows for one key, the later one would win.
        if (s.text == text) pattern = language == Language::Japanese ? s.japanese : s.english;
    }
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A place is exactly three bytes: an opening brace, a digit from 1 to 9 and a closing
        // brace. The length is tested before the next two bytes are read, yet a place may still
        // end the sentence: in "units {1}", 9 bytes long, the brace is at 6 and 6 + 2 < 9 holds.
        // Anything else with a brace, {10} for one, is copied as text.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            // Places count from 1 and arguments from 0, so {1} gives 0 and {2} gives 1.
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A place that has no argument vanishes from the sentence. The argument goes straight
            // to the output and is not searched for places itself, so a user's text containing {1}
            // comes out as typed.
            if (n < args.size()) out += *(args.begin() + n);
            // Together with the loop's own step this passes all three bytes of the place.
            i += 2;
            continue;
        }
        // Copying byte by byte keeps the Japanese whole: in UTF-8 no byte of a multi-byte
        // character can equal a brace or a digit.
        out += pattern[i];
    }
    return out;
}

// Looks the warning up by its full text, because the text is all that the caller hands over.
std::string WarningIn(Language language, std::string_view japanese)
{
    if (language == Language::Japanese) return std::string(japanese);
    // The keys that stand for search warnings. A new warning has to be added here as well as to
    // Table, or an English reader gets it in Japanese.
    for (const CliText text : {CliText::IncompleteConditions, CliText::TooFewMinutes}) {
        // The match is exact, byte for byte, line breaks included.
        if (Words(Language::Japanese, text) == japanese) return Words(Language::English, text);
    }
    // An unknown warning is passed on in Japanese, so that the user still sees something instead
    // of an empty line.
    return std::string(japanese);
}
