/*
 * Gathers what must be known of an xlsx package before a sheet's cells can be read. ReadWorkbook
 * follows relationships from the package's root to the workbook part, and from there to the
 * worksheets, the styles and the shared strings. Each part is streamed by ParsePart into a small
 * handler that only collects; the ids that tie the parts together are looked up afterwards. A
 * package with no workbook or no worksheet is an error, while absent styles or strings just leave
 * their tables empty.
 */
#include "workbook/Workbook.h"

#include <cstdlib>
#include <map>

namespace workbook {

// Copies the line and the message out of the parser, so the error can outlive it. A DTD is told as
// such whatever else the parser complained of.
WorkbookError XmlError(const XmlReader& xml, std::string_view part)
{
    WorkbookError error;
    error.kind = xml.HadDoctype() ? WorkbookError::Kind::Doctype : WorkbookError::Kind::Xml;
    error.part = std::string(part);
    error.line = xml.Line();
    error.detail = xml.Problem();
    return error;
}

// True only once the empty block that marks the end has been accepted, so a part cut short fails.
// The handler must not suspend the parser, as nothing here resumes it.
bool ParsePart(PackageReader& reader, std::string_view part, XmlReader::Handler& handler, WorkbookError& error)
{
    if (!reader.OpenPart(part, error.package)) {
        error.kind = WorkbookError::Kind::Package;
        return false;
    }
    XmlReader xml(handler);
    std::vector<char> block(std::size_t{1} << 16);
    while (true) {
        const std::optional<std::size_t> got = reader.Read(block.data(), block.size(), error.package);
        if (!got) {
            error.kind = WorkbookError::Kind::Package;
            return false;
        }
        if (xml.Feed(block.data(), *got, *got == 0) == XmlReader::Status::Failed) {
            error = XmlError(xml, part);
            reader.ClosePart();
            return false;
        }
        if (*got == 0) return true;
    }
}

// Keeps a stack of path pieces: the folder of the naming part first, then the target. From
// xl/worksheets/sheet1.xml, "../styles.xml" pushes xl and worksheets, drops worksheets, and gives
// xl/styles.xml. The result has no leading slash, the form in which parts are looked up here.
std::string ResolvedTarget(std::string_view fromPart, std::string_view target)
{
    std::vector<std::string> parts;
    const auto push = [&](std::string_view path) {
        // The bound takes in path.size() itself: the last piece ends there, and an empty path
        // gives one empty piece, which is dropped like those of doubled or leading slashes.
        for (std::size_t at = 0; at <= path.size();) {
            const std::size_t slash = std::min(path.find('/', at), path.size());
            const std::string_view piece = path.substr(at, slash - at);
            if (piece == "..") {
                // A ".." above the root is ignored.
                if (!parts.empty()) parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.emplace_back(piece);
            }
            at = slash + 1;
        }
    };
    // A target with a leading slash counts from the package's root, so the naming part's folder is
    // left out. The same happens when that part's name has no folder, as with the empty name used
    // for the root.
    if (target.empty() || target.front() != '/') {
        const std::size_t folder = fromPart.rfind('/');
        if (folder != std::string_view::npos) push(fromPart.substr(0, folder));
    }
    push(target);
    std::string path;
    for (const std::string& piece : parts) path += (path.empty() ? "" : "/") + piece;
    return path;
}

namespace {

// The relationships of a part: its .rels file, id to (type, target).
struct Relationship {
    std::string type, target;
};

// Keeps relationships by id, the last one winning if an id comes twice. One that lacks an id, type
// or target is passed over, and so is an external one, whose target is no part of the package.
class RelationshipsReader : public XmlReader::Handler {
public:
    std::map<std::string, Relationship> found;
    void Start(const XmlName& name, const char** attributes, std::uint64_t, std::uint64_t) override
    {
        if (!name.Is(Space::PackageRelationships, "Relationship")) return;
        const char* id = XmlReader::Attribute(attributes, "Id");
        const char* type = XmlReader::Attribute(attributes, "Type");
        const char* target = XmlReader::Attribute(attributes, "Target");
        const char* mode = XmlReader::Attribute(attributes, "TargetMode");
        if (id == nullptr || type == nullptr || target == nullptr || (mode != nullptr && std::string_view(mode) == "External"))
            return;
        found[id] = {type, target};
    }
    void End(const XmlName&, std::uint64_t, std::uint64_t) override {}
    void Text(std::string_view) override {}
};

// The file sits in a _rels folder beside its part: xl/workbook.xml has xl/_rels/workbook.xml.rels,
// and a part at the root has _rels/ with no folder before it.
std::string RelationshipsOf(std::string_view part)
{
    const std::size_t folder = part.rfind('/');
    const std::string_view dir = folder == std::string_view::npos ? std::string_view() : part.substr(0, folder + 1);
    const std::string_view file = folder == std::string_view::npos ? part : part.substr(folder + 1);
    return std::string(dir) + "_rels/" + std::string(file) + ".rels";
}

// Relationship types are compared by their ending because the strict and transitional forms of the
// format use different URIs that end alike. The size is checked first, as the subtraction would
// otherwise wrap.
bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

class WorkbookPartReader : public XmlReader::Handler {
public:
    struct Named {
        std::string name, id;
        bool hidden;
    };
    std::vector<Named> sheets;
    bool from1904 = false;
    void Start(const XmlName& name, const char** attributes, std::uint64_t, std::uint64_t) override
    {
        if (name.Is(Space::Sheet, "workbookPr")) {
            const char* dates = XmlReader::Attribute(attributes, "date1904");
            // An XML boolean may be written either way; an absent attribute means the 1900 system.
            from1904 = dates != nullptr && (std::string_view(dates) == "1" || std::string_view(dates) == "true");
        } else if (name.Is(Space::Sheet, "sheet")) {
            const char* sheet = XmlReader::Attribute(attributes, "name");
            // This id is in the relationships namespace and leads to the sheet's part; it is not
            // the sheet's own sheetId number.
            const char* id = XmlReader::Attribute(attributes, "id", Space::Relationships);
            const char* state = XmlReader::Attribute(attributes, "state");
            // Any state but "visible" counts as hidden, so "veryHidden" does too. No state means
            // visible.
            if (sheet != nullptr && id != nullptr)
                sheets.push_back({sheet, id, state != nullptr && std::string_view(state) != "visible"});
        }
    }
    void End(const XmlName&, std::uint64_t, std::uint64_t) override {}
    void Text(std::string_view) override {}
};


// A cell names its style by position among the xf elements of cellXfs, so their order is what
// counts. The cellStyleXfs list holds xf elements as well, and the flag keeps those out, as they
// would shift every position.
class StylesReader : public XmlReader::Handler {
public:
    std::map<std::uint32_t, NumberFormat> custom;
    std::vector<std::uint32_t> cellFormats;  // the numFmtId of each cell style
    void Start(const XmlName& name, const char** attributes, std::uint64_t, std::uint64_t) override
    {
        if (name.Is(Space::Sheet, "numFmt")) {
            const char* code = XmlReader::Attribute(attributes, "formatCode");
            custom[NumberOf(XmlReader::Attribute(attributes, "numFmtId"))] = FormatOfCode(code != nullptr ? code : "");
        } else if (name.Is(Space::Sheet, "cellXfs")) {
            inCellStyles_ = true;
        } else if (inCellStyles_ && name.Is(Space::Sheet, "xf")) {
            // Pushed for each xf, whatever its attributes, so that positions stay in step with the
            // cells' style numbers.
            cellFormats.push_back(NumberOf(XmlReader::Attribute(attributes, "numFmtId")));
        }
    }
    void End(const XmlName& name, std::uint64_t, std::uint64_t) override
    {
        if (name.Is(Space::Sheet, "cellXfs")) inCellStyles_ = false;
    }
    void Text(std::string_view) override {}

private:
    bool inCellStyles_ = false;
};

// Each <si>'s text: its <t>, or its runs' <t> one after another; never its
// phonetic reading (<rPh>, the furigana of Japanese text).
class StringsReader : public XmlReader::Handler {
public:
    std::vector<std::string>& strings;
    explicit StringsReader(std::vector<std::string>& out)
        : strings(out)
    {
    }
    void Start(const XmlName& name, const char**, std::uint64_t, std::uint64_t) override
    {
        if (name.space != Space::Sheet) return;
        if (name.local == "si") {
            // Added even if no text follows: cells refer to strings by position, and a skipped
            // empty one would shift all those after it.
            strings.emplace_back();
        } else if (name.local == "rPh") {
            ++phonetic_;
        } else if (name.local == "t" && phonetic_ == 0 && !strings.empty()) {
            // Text counts only inside a t element, which keeps out the white space between
            // elements. The check for an empty list guards the back() in Text against a t that
            // comes before any si.
            inText_ = true;
        }
    }
    void End(const XmlName& name, std::uint64_t, std::uint64_t) override
    {
        if (name.space != Space::Sheet) return;
        if (name.local == "rPh" && phonetic_ > 0) --phonetic_;
        if (name.local == "t") inText_ = false;
    }
    void Text(std::string_view text) override
    {
        if (inText_) strings.back() += text;
    }

private:
    int phonetic_ = 0;
    bool inText_ = false;
};

}  // namespace

// Returns nothing, with the error set, as soon as a needed part is absent or a part that is there
// cannot be parsed. The order matters: the workbook's relationships give the sheets' parts, and
// the styles and strings are read last, once there is known to be a worksheet.
std::optional<WorkbookInfo> ReadWorkbook(PackageReader& reader, WorkbookError& error)
{
    // The package's relationships name its main part, the workbook.
    RelationshipsReader root;
    // Looked up before it is parsed, so that a package of some other kind is told as holding no
    // workbook and not as a package error.
    if (reader.Find("_rels/.rels") == nullptr) {
        error.kind = WorkbookError::Kind::NoWorkbook;
        return std::nullopt;
    }
    if (!ParsePart(reader, "_rels/.rels", root, error)) return std::nullopt;
    std::string main;
    for (const auto& [id, r] : root.found) {
        if (EndsWith(r.type, "/officeDocument")) main = ResolvedTarget("", r.target);
    }
    if (main.empty() || reader.Find(main) == nullptr) {
        error.kind = WorkbookError::Kind::NoWorkbook;
        return std::nullopt;
    }
    WorkbookPartReader book;
    if (!ParsePart(reader, main, book, error)) return std::nullopt;
    RelationshipsReader related;
    // Having no relationships file is no error in itself, but then no sheet id can be resolved and
    // the result is NoSheet.
    if (reader.Find(RelationshipsOf(main)) != nullptr && !ParsePart(reader, RelationshipsOf(main), related, error))
        return std::nullopt;

    WorkbookInfo info;
    info.dates = book.from1904 ? DateSystem::From1904 : DateSystem::From1900;
    std::string styles, strings;
    for (const auto& [id, r] : related.found) {
        if (EndsWith(r.type, "/styles")) styles = ResolvedTarget(main, r.target);
        if (EndsWith(r.type, "/sharedStrings")) strings = ResolvedTarget(main, r.target);
    }
    for (const auto& sheet : book.sheets) {
        const auto found = related.found.find(sheet.id);
        // Chart sheets and dialog sheets hold no cells.
        if (found == related.found.end() || !EndsWith(found->second.type, "/worksheet")) continue;
        const std::string part = ResolvedTarget(main, found->second.target);
        // A sheet whose part is not in the package is left out, and the others can still be used.
        if (reader.Find(part) == nullptr) continue;
        info.sheets.push_back({sheet.name, part, sheet.hidden});
    }
    if (info.sheets.empty()) {
        error.kind = WorkbookError::Kind::NoSheet;
        return std::nullopt;
    }
    // Without a styles part the table stays empty, and SheetRows then gives each number the
    // default format.
    if (!styles.empty() && reader.Find(styles) != nullptr) {
        StylesReader read;
        if (!ParsePart(reader, styles, read, error)) return std::nullopt;
        for (const std::uint32_t id : read.cellFormats) {
            const auto custom = read.custom.find(id);
            // Turns each style's format id into the format itself. If the third xf has numFmtId
            // 164, styles[2] becomes the workbook's own format 164; an id the workbook does not
            // define is taken as a built-in one. A definition in the workbook wins over a built-in
            // with the same id.
            info.styles.push_back(custom != read.custom.end() ? custom->second : BuiltInFormat(id));
        }
    }
    if (!strings.empty() && reader.Find(strings) != nullptr) {
        // The strings go straight into info, sparing a copy of what may be a large table; if
        // parsing fails, info is dropped with whatever was read.
        StringsReader read(info.strings);
        if (!ParsePart(reader, strings, read, error)) return std::nullopt;
    }
    return info;
}

}  // namespace workbook
