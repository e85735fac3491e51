/*
 * Turns a worksheet's XML into CSV text as it is asked for. A first pass may find how many columns
 * a line needs; the main pass is driven by Read, which calls More whenever its buffer of finished
 * lines is used up. More hands the parser a block, the callbacks gather one row's cells, and the
 * row's end appends a line to the buffer. When enough lines wait, or the row limit is met, the
 * parser is suspended in the middle of its block and must be resumed before it is fed again.
 */
#include "workbook/SheetRows.h"

#include <algorithm>
#include <cstdlib>

#include "batch/CsvWriter.h"

namespace workbook {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 16;
// Lines held before the batch reads them: a few rows, never a whole sheet.
constexpr std::size_t PendingBytes = std::size_t{1} << 20;


// The last column a range such as "A1:H20" (or "B3") reaches.
std::uint32_t LastColumn(std::string_view range)
{
    // "A1:H20" leaves "H20", of which only "H" is kept, and "H1" is then parsed as column 8.
    // Putting a row number of our own after the letters lets a range without rows, such as "A:H",
    // come out the same.
    const std::size_t colon = range.find(':');
    const std::string_view last = colon == std::string_view::npos ? range : range.substr(colon + 1);
    std::string letters;
    for (const char c : last) {
        if (c >= 'A' && c <= 'Z') letters += c;
    }
    return ParseCellReference(letters + "1").column;
}

// Stops at the first dimension that has a ref, which in a worksheet comes before the cells, so
// that most of the part need not be read. Without one it runs to the end and keeps the widest
// column met. The xml pointer must be set before the first Feed, since Start suspends through it.
class WidthReader : public XmlReader::Handler {
public:
    XmlReader* xml = nullptr;
    std::optional<std::uint32_t> stated;
    std::uint32_t seen = 0, column = 0;
    bool done = false;
    void Start(const XmlName& name, const char** attributes, std::uint64_t, std::uint64_t) override
    {
        if (name.space != Space::Sheet) return;
        if (name.local == "dimension") {
            if (const char* ref = XmlReader::Attribute(attributes, "ref")) {
                stated = LastColumn(ref);
                done = true;
                xml->Suspend();
            }
        } else if (name.local == "row") {
            column = 0;
        } else if (name.local == "c") {
            const char* ref = XmlReader::Attribute(attributes, "r");
            // A cell with no reference stands just right of the one before it; each row starts
            // from 0, so its first such cell is column 1.
            column = ref != nullptr ? ParseCellReference(ref).column : column + 1;
            seen = std::max(seen, column);
        }
    }
    void End(const XmlName&, std::uint64_t, std::uint64_t) override {}
    void Text(std::string_view) override {}
};

}  // namespace

std::optional<std::uint32_t> SheetWidth(PackageReader& reader, const SheetInfo& sheet, WorkbookError& error)
{
    if (!reader.OpenPart(sheet.part, error.package)) {
        error.kind = WorkbookError::Kind::Package;
        return std::nullopt;
    }
    WidthReader width;
    XmlReader xml(width, false);
    width.xml = &xml;
    std::vector<char> block(BlockBytes);
    while (!width.done) {
        const std::optional<std::size_t> got = reader.Read(block.data(), block.size(), error.package);
        if (!got) {
            error.kind = WorkbookError::Kind::Package;
            return std::nullopt;
        }
        // An empty read marks the end and is fed as the last block, so that XML cut short is told
        // as a failure and not taken for a narrow sheet.
        const XmlReader::Status status = xml.Feed(block.data(), *got, *got == 0);
        if (status == XmlReader::Status::Failed) {
            error = XmlError(xml, sheet.part);
            reader.ClosePart();
            return std::nullopt;
        }
        if (*got == 0) break;
    }
    reader.ClosePart();
    // A stated width wins over the cells seen. If it is too small nothing is lost, as EndRow
    // widens its lines to the cells it holds.
    return width.stated ? *width.stated : width.seen;
}

// Nothing is opened here: the part is opened by the first More, so a failure to open it comes out
// of Read. The reader, sheet and book are held by reference and must outlive this object.
SheetRows::SheetRows(PackageReader& reader, const SheetInfo& sheet, const WorkbookInfo& book, std::uint32_t width,
                     std::size_t maxRecordBytes, std::size_t rows)
    : reader_(reader)
    , sheet_(sheet)
    , book_(book)
    , width_(width)
    , maxRecordBytes_(maxRecordBytes)
    , rowLimit_(rows)
    , xml_(std::make_unique<XmlReader>(static_cast<XmlReader::Handler&>(*this), false))
    , block_(BlockBytes)
{
}

// Reading may stop before the part's end, at the row limit for one, so the part is closed here.
SheetRows::~SheetRows() { reader_.ClosePart(); }

std::string SheetRows::FailureReason() const
{
    if (error_.kind == WorkbookError::Kind::Package) return error_.package.detail;
    return error_.part + ": " + error_.detail;
}

std::optional<std::size_t> SheetRows::Read(char* data, std::size_t size)
{
    // A loop, because a block may end inside a row and give no line at all. The end and the row
    // limit are looked at only once the buffer is empty, so lines already made are still handed
    // out before the 0 that means the end.
    while (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
        if (ended_ || (rowLimit_ != 0 && rowsDone_ >= rowLimit_)) return 0;
        if (!More()) return std::nullopt;
    }
    const std::size_t n = std::min(size, pending_.size() - pendingAt_);
    pending_.copy(data, n, pendingAt_);
    pendingAt_ += n;
    return n;
}

// Reads on until more lines are ready, or the sheet ends.
bool SheetRows::More()
{
    XmlReader::Status status;
    // A suspended parser still has part of its last block to go through; reading another block
    // first would break the order of the input.
    if (suspended_) {
        status = xml_->Resume();
    } else {
        if (!opened_) {
            if (!reader_.OpenPart(sheet_.part, error_.package)) {
                error_.kind = WorkbookError::Kind::Package;
                return false;
            }
            opened_ = true;
        }
        const std::optional<std::size_t> got = reader_.Read(block_.data(), block_.size(), error_.package);
        if (!got) {
            error_.kind = WorkbookError::Kind::Package;
            return false;
        }
        fedLast_ = *got == 0;
        status = xml_->Feed(block_.data(), *got, fedLast_);
    }
    suspended_ = status == XmlReader::Status::Suspended;
    // The sheet has ended only when the last, empty block went through without a suspension; until
    // then Read must keep calling More.
    ended_ = fedLast_ && status == XmlReader::Status::Ok;
    if (status == XmlReader::Status::Failed) {
        error_ = XmlError(*xml_, sheet_.part);
        return false;
    }
    return true;
}

void SheetRows::Start(const XmlName& name, const char** attributes, std::uint64_t, std::uint64_t)
{
    if (name.space != Space::Sheet) return;
    const std::string_view n = name.local;
    if (n == "sheetData") {
        inSheetData_ = true;
    } else if (!inSheetData_) {
        return;
    } else if (n == "row") {
        const std::uint32_t r = NumberOf(XmlReader::Attribute(attributes, "r"));
        // A row numbered 0 takes the number after the last row's. With nextRow_ at 2 and r="5",
        // three lines are added for rows 2, 3 and 4, which keeps line and row numbers equal; they
        // count towards the row limit too.
        row_ = r != 0 ? r : nextRow_;
        // The rows the sheet leaves out, each an empty line of its own.
        for (; nextRow_ < row_ && (rowLimit_ == 0 || rowsDone_ < rowLimit_); ++nextRow_, ++rowsDone_) pending_ += "\"\"\n";
        inRow_ = true;
        column_ = 0;
        // The strings are emptied but the vector keeps its size, so a cell this row leaves out is
        // an empty field and not the last row's value.
        for (std::string& cell : cells_) cell.clear();
    } else if (inRow_ && n == "c") {
        const char* ref = XmlReader::Attribute(attributes, "r");
        column_ = ref != nullptr ? ParseCellReference(ref).column : column_ + 1;
        const char* t = XmlReader::Attribute(attributes, "t");
        const std::string_view type = t != nullptr ? t : "n";
        // A type that is absent or unknown is read as a number.
        type_ = type == "s"           ? Type::Shared
                : type == "inlineStr" ? Type::Inline
                : type == "str"       ? Type::Text
                : type == "b"         ? Type::Boolean
                : type == "e"         ? Type::Error
                : type == "d"         ? Type::Date
                                      : Type::Number;
        style_ = NumberOf(XmlReader::Attribute(attributes, "s"));
        value_.clear();
        // Column 0 means the reference gave no column. Such a cell is passed over, as column_ - 1
        // would wrap round when it is stored.
        inCell_ = column_ != 0;
    } else if (inCell_ && n == "v") {
        inValue_ = true;
    } else if (inCell_ && n == "is") {
        inInline_ = true;
    } else if (inInline_ && n == "rPh") {
        ++phonetic_;
    } else if (inInline_ && n == "t" && phonetic_ == 0) {
        inInlineText_ = true;
    }
}

// The parser may give one value in several pieces, hence the appending. The length is checked
// before each piece, so a value can pass the limit by one piece, which is what makes its line too
// long.
void SheetRows::Text(std::string_view text)
{
    // A cell longer than a record is cut: the row is too long already.
    if ((inValue_ || inInlineText_) && value_.size() <= maxRecordBytes_) value_ += text;
}

void SheetRows::End(const XmlName& name, std::uint64_t, std::uint64_t)
{
    if (name.space != Space::Sheet) return;
    const std::string_view n = name.local;
    if (n == "sheetData") {
        inSheetData_ = false;
    } else if (n == "v") {
        inValue_ = false;
    } else if (n == "t") {
        inInlineText_ = false;
    } else if (n == "rPh") {
        if (phonetic_ > 0) --phonetic_;
    } else if (n == "is") {
        inInline_ = false;
    } else if (n == "c" && inCell_) {
        inCell_ = false;
        std::string text;
        switch (type_) {
        case Type::Shared: {
            char* end = nullptr;
            const unsigned long index = std::strtoul(value_.c_str(), &end, 10);
            // The whole value must be digits and within the table: "12x" stops at the x, and an
            // empty value would otherwise parse as 0 and show the first shared string. Whatever
            // fails leaves the cell empty.
            if (!value_.empty() && *end == '\0' && index < book_.strings.size()) text = book_.strings[index];
            break;
        }
        case Type::Inline:
        case Type::Text:
        case Type::Error:
        case Type::Date:
            text = std::move(value_);
            break;
        case Type::Boolean:
            text = value_ == "1" || value_ == "true" ? "TRUE" : "FALSE";
            break;
        case Type::Number:
            // A style number beyond the table falls back to the default format.
            text = ShownText(value_, style_ < book_.styles.size() ? book_.styles[style_] : NumberFormat{}, book_.dates);
            break;
        }
        // Grows to the full width at once: with width_ 8, a first cell in B makes eight cells and
        // fills index 1. A cell beyond the stated width grows it further, and later rows keep that
        // size.
        if (cells_.size() < column_) cells_.resize(std::max<std::size_t>(column_, width_));
        cells_[column_ - 1] = std::move(text);
    } else if (n == "row" && inRow_) {
        EndRow();
    }
}

// Makes the row's line from as many fields as the sheet's width or the widest row so far. Before
// any cell is stored, a width of 3 gives ",,"; a width of 0 gives a quoted empty field, so that
// the row still has a line with something in it. Joining stops once the line is over the limit,
// since Line cuts it there anyway.
void SheetRows::EndRow()
{
    inRow_ = false;
    std::string line;
    const std::size_t used = std::max<std::size_t>(width_, cells_.size());
    if (used == 0) {
        line = "\"\"";
    } else {
        for (std::size_t i = 0; i < used; ++i) {
            if (i > 0) line += ',';
            if (i < cells_.size()) CsvWriter::AppendCell(line, cells_[i]);
            if (line.size() > maxRecordBytes_) break;
        }
    }
    Line(line);
    nextRow_ = row_ + 1;
    ++rowsDone_;
    // Suspending here, and not between blocks, bounds the buffer even when one block of short
    // shared string numbers turns into far more text.
    if (pending_.size() >= PendingBytes || (rowLimit_ != 0 && rowsDone_ >= rowLimit_)) xml_->Suspend();
}

void SheetRows::Line(std::string& cells)
{
    if (cells.size() > maxRecordBytes_) {
        // One line over the limit, for the batch to take as one record
        // too long: a line break inside it would make it two.
        cells.resize(maxRecordBytes_ + 1);
        // Only lines cut short are changed like this; one of exactly maxRecordBytes_ goes through
        // as it is.
        std::replace(cells.begin(), cells.end(), '\n', ' ');
        std::replace(cells.begin(), cells.end(), '\r', ' ');
    }
    pending_ += cells;
    pending_ += '\n';
}

}  // namespace workbook
