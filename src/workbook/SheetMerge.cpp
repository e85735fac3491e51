/*
 * Rewrites a sheet's XML as a stream, adding or replacing cells in rows told of in order, and
 * copies the other bytes as they were. Each told line goes through Advance, which feeds the parser
 * until that row is done; Start and End, called by the parser, then suspend it. Bytes wait in
 * window_ until copied_ passes them, go to out_ along with the new cells, and Flush hands them to
 * the writer. Lines above come first, then the header, the rows and Finish. The caller starts the
 * writer's part beforehand and closes it afterwards.
 */
#include "workbook/SheetMerge.h"

#include <algorithm>
#include <cstdlib>

namespace workbook {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 16;
constexpr std::size_t OutBytes = std::size_t{1} << 18;


// True for 1 to 15 digits and nothing else, as a spreadsheet's number keeps 15 significant digits:
// "12" passes, while "1.5", "-2" and a 16-digit code stay text.
bool Digits(std::string_view text)
{
    return !text.empty() && text.size() < 16 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SheetMerge::SheetMerge(PackageReader& reader, const SheetInfo& sheet, PackageWriter& writer)
    : reader_(reader)
    , sheet_(sheet)
    , writer_(writer)
    , xml_(std::make_unique<XmlReader>(static_cast<XmlReader::Handler&>(*this), false))
    , block_(BlockBytes)
{
}

// Gives up the sheet's part if the merge stopped midway; the reader must still be alive.
SheetMerge::~SheetMerge() { reader_.ClosePart(); }

void SheetMerge::LineAbove()
{
    // Held until the header: only then is it known how wide the sheet
    // becomes, which its stated range, ahead of every row, must say.
    ++above_;
}

void SheetMerge::HeaderRow(const Header& header)
{
    told_ = true;
    std::vector<Planned> plan;
    for (std::size_t a = 0; a < header.at.size(); ++a) {
        // header.at counts from 0 and columns_ from 1. With a width of 8, an `at` of 3 is the
        // existing column 4 (D), and an `at` of 8 is a new column 9 (I), which needs a header
        // cell.
        columns_[a] = static_cast<std::uint32_t>(header.at[a] + 1);
        lastColumn_ = std::max(lastColumn_, columns_[a]);
        if (header.at[a] < header.width) {
            replacing_ = true;
        } else {
            plan.push_back({columns_[a], header.names[a], false, true});
        }
    }
    // PutPlannedBefore walks the plan once and stops at the first column not yet reached, so the
    // plan must be in column order.
    std::sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.column < b.column; });
    // The held lines can run now that lastColumn_ is final. Two lines above and a header make
    // three calls of Advance, the header's being the third.
    for (; above_ > 0; --above_) Advance({});
    Advance(std::move(plan));
}

void SheetMerge::Row(const std::array<std::string, 5>* added)
{
    // With nothing to add, a row can pass unchanged unless columns are being replaced. Then it
    // gets a plan of empty texts, which removes the old cells in those columns.
    if (added == nullptr && !replacing_) {
        Advance({});
        return;
    }
    std::vector<Planned> plan;
    for (std::size_t a = 0; a < columns_.size(); ++a) {
        std::string text = added != nullptr ? (*added)[a] : std::string();
        const bool number = a == 3 && Digits(text);  // the units
        plan.push_back({columns_[a], std::move(text), number, false});
    }
    std::sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.column < b.column; });
    Advance(std::move(plan));
}

void SheetMerge::BlankLine() { Advance({}); }

// Moves on to the next row number and works until that row is done, the sheet ends or something
// fails. After a failure it does nothing, so the caller learns of it from Finish.
void SheetMerge::Advance(std::vector<Planned> plan)
{
    if (failed_) return;
    ++wanted_;
    plan_ = std::move(plan);
    planned_ = 0;
    rowDone_ = false;
    const bool adds = std::any_of(plan_.begin(), plan_.end(), [](const Planned& p) { return !p.text.empty(); });
    if (waiting_) {
        if (waiting_->row > wanted_) {
            // A row the sheet leaves out: written anew when it gets cells.
            if (adds) PutMissingRow(waiting_->at);
            return;
        }
        // The row's start tag was met earlier, but not copied. Its turn has come, and the parser
        // goes on from inside it.
        const Waiting w = *waiting_;
        waiting_.reset();
        BeginRow(w.at, w.size, w.row, w.closes);
    }
    while (!rowDone_ && !failed_ && !ended_) {
        if (!Feed()) return;
    }
}

// Does one step: resumes a suspended parser, which still has part of the last block to go through,
// or else reads and feeds the next block. False means a failure, with error_ set.
bool SheetMerge::Feed()
{
    XmlReader::Status status;
    if (suspended_) {
        status = xml_->Resume();
    } else {
        if (!opened_) {
            // The reader has one part open at a time. Using it for another part before Finish
            // would close this one, and the next Read's 0 would pass for the sheet's end.
            if (!reader_.OpenPart(sheet_.part, error_.package)) {
                error_.kind = WorkbookError::Kind::Package;
                failed_ = true;
                return false;
            }
            opened_ = true;
        }
        const std::optional<std::size_t> got = reader_.Read(block_.data(), block_.size(), error_.package);
        if (!got) {
            error_.kind = WorkbookError::Kind::Package;
            failed_ = true;
            return false;
        }
        // The block joins the window before it is parsed, because Start and End fetch their tags
        // from there by offset.
        window_.append(block_.data(), *got);
        fed_ += *got;
        fedLast_ = *got == 0;
        status = xml_->Feed(block_.data(), *got, fedLast_);
    }
    suspended_ = status == XmlReader::Status::Suspended;
    // An empty last feed tells the parser of the end, but it may still suspend in it; the sheet
    // has ended once that feed comes back Ok.
    ended_ = fedLast_ && status == XmlReader::Status::Ok;
    if (status == XmlReader::Status::Failed) {
        error_ = XmlError(*xml_, sheet_.part);
        failed_ = true;
        return false;
    }
    // What is written need not be kept.
    if (copied_ - windowAt_ > (std::size_t{1} << 20)) {
        // Offsets count from the part's start, so windowAt_ moves along with the cut. Waiting for
        // 1 MiB keeps the shifting of the remaining bytes rare. A waiting row's tag is not yet
        // copied and so stays.
        window_.erase(0, static_cast<std::size_t>(copied_ - windowAt_));
        windowAt_ = copied_;
    }
    return out_.size() < OutBytes || Flush();
}

bool SheetMerge::Flush()
{
    if (!writer_.Write(out_, error_.package)) {
        error_.kind = WorkbookError::Kind::Package;
        failed_ = true;
        return false;
    }
    out_.clear();
    return true;
}

bool SheetMerge::Finish()
{
    // Rows after the last one told of still suspend the parser, hence the loop; their bytes then
    // go out unchanged up to fed_.
    while (!failed_ && !ended_) {
        if (!Feed()) return false;
    }
    if (failed_) return false;
    CopyTo(fed_);
    return Flush();
}

// The view points into window_, so it lasts until the next append or cut. `at` must not lie before
// windowAt_.
std::string_view SheetMerge::TagAt(std::uint64_t at, std::uint64_t size) const
{
    return std::string_view(window_).substr(static_cast<std::size_t>(at - windowAt_), static_cast<std::size_t>(size));
}

void SheetMerge::CopyTo(std::uint64_t at)
{
    // Bytes already passed are not copied again, so a repeated call for the same place adds
    // nothing.
    if (at <= copied_) return;
    out_ += TagAt(copied_, at - copied_);
    copied_ = at;
}

// Leaves copied_ alone: where the new bytes stand in for old ones, the caller moves copied_ past
// the old.
void SheetMerge::Put(std::string_view bytes) { out_ += bytes; }

// `tag` with its range (a dimension's ref) or span (a row's spans) reaching
// the last added column.
std::string SheetMerge::Widened(std::string_view tag, std::string_view attribute, bool range) const
{
    // The leading space keeps a longer attribute name with the same ending from matching.
    const std::string key = " " + std::string(attribute) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos || lastColumn_ == 0) return std::string(tag);
    const std::size_t begin = at + key.size();
    const std::size_t end = tag.find('"', begin);
    if (end == std::string_view::npos) return std::string(tag);
    const std::string_view value = tag.substr(begin, end - begin);
    const std::size_t colon = value.find(':');
    std::string widened;
    if (range) {
        // A1:H20 (or A1 alone): the end's column letters.
        const std::string_view last = colon == std::string_view::npos ? value : value.substr(colon + 1);
        std::size_t letters = 0;
        while (letters < last.size() && last[letters] >= 'A' && last[letters] <= 'Z') ++letters;
        const CellAt reach = ParseCellReference(std::string(last.substr(0, letters)) + "1");
        // With lastColumn_ at 11, "A1:H20" becomes "A1:K20" and "A1" becomes "A1:K1", while
        // "A1:L20" reaches far enough already.
        if (reach.column >= lastColumn_) return std::string(tag);
        const std::string first = colon == std::string_view::npos ? std::string(value) : std::string(value.substr(0, colon));
        widened = first + ":" + ColumnLetters(lastColumn_) + std::string(last.substr(letters));
    } else {
        if (colon == std::string_view::npos) return std::string(tag);
        // A span holds plain column numbers: "1:8" becomes "1:11" for the same lastColumn_.
        if (NumberOf(std::string(value.substr(colon + 1)).c_str()) >= lastColumn_) return std::string(tag);
        widened = std::string(value.substr(0, colon + 1)) + std::to_string(lastColumn_);
    }
    return std::string(tag.substr(0, begin)) + widened + std::string(tag.substr(end));
}

void SheetMerge::BeginRow(std::uint64_t at, std::uint64_t size, std::uint32_t row, bool closes)
{
    row_ = row;
    column_ = 0;
    // A style must not carry over from the row before.
    style_.reset();
    CopyTo(at);
    const std::string_view tag = TagAt(at, size);
    const std::size_t name = tag.find("row");
    // What stands between "<" and "row" is the sheet's namespace prefix, "x:" in "<x:row" and
    // empty in "<row". New cells need it to belong to the same namespace.
    prefix_ = name == std::string_view::npos ? std::string() : std::string(tag.substr(1, name - 1));
    const bool adds = std::any_of(plan_.begin(), plan_.end(), [](const Planned& p) { return !p.text.empty(); });
    if (closes) {
        // <row .../> has no cells to keep: it opens for the added ones, if any.
        if (adds) {
            std::string open = Widened(tag, "spans", false);
            open.erase(open.size() - 2);  // its "/>"
            Put(open + ">");
            PutPlannedBefore(UINT32_MAX, at + size);
            Put("</" + prefix_ + "row>");
            copied_ = at + size;
        }
        rowDone_ = true;
        return;
    }
    Put(adds ? Widened(tag, "spans", false) : std::string(tag));
    copied_ = at + size;
    inRow_ = true;
}

// The row told of, which the sheet has not, before the sheet's next (`at`).
void SheetMerge::PutMissingRow(std::uint64_t at)
{
    CopyTo(at);
    row_ = wanted_;
    Put("<" + prefix_ + "row r=\"" + std::to_string(wanted_) + "\">");
    PutPlannedBefore(UINT32_MAX, at);
    Put("</" + prefix_ + "row>");
}

// The planned cells of columns before `column`, put where the sheet has
// got to (`at`).
void SheetMerge::PutPlannedBefore(std::uint32_t column, std::uint64_t at)
{
    CopyTo(at);
    // A new header cell takes the style of the cell met last in its row; other added cells get
    // none.
    for (; planned_ < plan_.size() && plan_[planned_].column < column; ++planned_)
        PutCell(plan_[planned_], plan_[planned_].header ? style_ : std::nullopt);
}

void SheetMerge::PutCell(const Planned& cell, std::optional<std::uint32_t> style)
{
    // Nothing is written for an empty text, so where an old cell is being replaced, that cell
    // disappears, style included.
    if (cell.text.empty()) return;
    const std::string& p = prefix_;
    std::string xml = "<" + p + "c r=\"" + ColumnLetters(cell.column) + std::to_string(row_) + "\"";
    if (style) xml += " s=\"" + std::to_string(*style) + "\"";
    if (cell.number) {
        xml += "><" + p + "v>" + cell.text + "</" + p + "v></" + p + "c>";
    } else {
        // Without this attribute, a reader of the XML may drop spaces at the ends. The text is
        // stored inline, so the shared strings need no change.
        const bool preserve = cell.text.front() == ' ' || cell.text.back() == ' ' ||
                              cell.text.find_first_of("\r\n\t") != std::string::npos;
        xml += " t=\"inlineStr\"><" + p + "is><" + p + "t" + (preserve ? " xml:space=\"preserve\">" : ">");
        AppendEscaped(xml, cell.text);
        xml += "</" + p + "t></" + p + "is></" + p + "c>";
    }
    Put(xml);
}

// Acts on the dimension, rows and cells. Other elements are left in the window and go out with the
// next CopyTo.
void SheetMerge::Start(const XmlName& name, const char** attributes, std::uint64_t at, std::uint64_t size)
{
    if (name.space != Space::Sheet) return;
    if (name.local == "dimension") {
        CopyTo(at);
        Put(Widened(TagAt(at, size), "ref", true));
        copied_ = at + size;
    } else if (name.local == "row") {
        const std::uint32_t r = NumberOf(XmlReader::Attribute(attributes, "r"));
        // A row without a number follows the one before: after row 5 it is row 6. Cells without a
        // reference count on in the same way.
        const std::uint32_t row = r != 0 ? r : seenRow_ + 1;
        seenRow_ = row;
        const std::string_view tag = TagAt(at, size);
        const bool closes = tag.size() >= 2 && tag.substr(tag.size() - 2) == "/>";
        if (row == wanted_ && !rowDone_) {
            BeginRow(at, size, row, closes);
            // A row without cells is done at once; otherwise parsing goes on into its cells, and
            // End suspends.
            if (rowDone_) xml_->Suspend();
            return;
        }
        // A row past the one told of: it waits for the batch.
        waiting_ = Waiting{at, size, row, closes};
        if (!rowDone_) {
            // The row told of is not in the sheet.
            if (std::any_of(plan_.begin(), plan_.end(), [](const Planned& p) { return !p.text.empty(); }))
                PutMissingRow(at);
            rowDone_ = true;
        }
        xml_->Suspend();
    } else if (name.local == "c" && inRow_) {
        const char* ref = XmlReader::Attribute(attributes, "r");
        const std::uint32_t column = ref != nullptr ? ParseCellReference(ref).column : column_ + 1;
        column_ = column;
        // Comes before style_ is updated below, so that a header cell put here takes the style of
        // the cell to its left.
        PutPlannedBefore(column, at);
        const char* s = XmlReader::Attribute(attributes, "s");
        if (planned_ < plan_.size() && plan_[planned_].column == column) {
            // An earlier run's cell: the new one takes its place and its style.
            PutCell(plan_[planned_], s != nullptr ? std::optional<std::uint32_t>(NumberOf(s)) : std::nullopt);
            ++planned_;
            // copied_ stays at the old cell's start until its end tag, so nothing of it is copied.
            skipping_ = true;
            skipFrom_ = at + size;
        }
        style_ = s != nullptr ? std::optional<std::uint32_t>(NumberOf(s)) : std::nullopt;
    }
}

void SheetMerge::End(const XmlName& name, std::uint64_t at, std::uint64_t size)
{
    if (name.space != Space::Sheet) return;
    if (name.local == "c" && skipping_) {
        // A self-closing cell ends with its start tag: one of 17 bytes at 1000 gives a skipFrom_
        // of 1017, and copying must not go on from before that.
        copied_ = std::max(at + size, skipFrom_);
        skipping_ = false;
    } else if (name.local == "row" && inRow_) {
        // Puts the planned cells beyond the row's last one. The closing tag is not copied yet and
        // follows with the next CopyTo.
        PutPlannedBefore(UINT32_MAX, at);
        inRow_ = false;
        rowDone_ = true;
        xml_->Suspend();
    }
}

}  // namespace workbook
