#include "form/BoxDescription.h"

#include <stdexcept>
#include <string>

#include "form/FinderWords.h"
#include "form/MonthFileWords.h"
#include "form/TimeWords.h"

namespace form {

namespace {

using PK = PartKind;
using PR = PartRole;

// Each table in the order of its box's part numbers; a caption stands just
// before the part it names, so that Windows names that part after it.
// clang-format off
const BoxPart FinderParts[] = {
    {"codeCaption", PK::Caption, {12, 15, 110, 18}, finder::CodeCaption, PR::Plain, "code"},
    // Room for full-width digits before they are turned.
    {"code", PK::Edit, {124, 12, 80, 24}, "", PR::Plain, {}, {}, finder::CodeDigits * 3, false, {}, true},
    {"nameCaption", PK::Caption, {12, 45, 110, 18}, finder::NameCaption, PR::Plain, "name"},
    {"name", PK::Field, {124, 45, 264, 18}, ""},
    {"unitsCaption", PK::Caption, {12, 69, 110, 18}, finder::UnitsCaption, PR::Plain, "units"},
    {"units", PK::Field, {124, 69, 264, 18}, ""},
    {"choicesCaption", PK::Caption, {12, 97, 376, 18}, finder::ChoicesCaption, PR::Plain, "choices"},
    {"choices", PK::List, {12, 117, 376, 136}, ""},
    {"message", PK::Text, {12, 266, 212, 18}, ""},
    {"ok", PK::Button, {232, 262, 75, 26}, finder::Ok, PR::Accept},
    {"cancel", PK::Button, {313, 262, 75, 26}, finder::Cancel, PR::Reject},
};

const BoxPart TimeParts[] = {
    {"startCaption", PK::Caption, {12, 15, 110, 18}, times::StartCaption, PR::Plain, "start"},
    {"start", PK::Edit, {124, 12, 80, 24}, ""},
    {"endCaption", PK::Caption, {12, 45, 110, 18}, times::EndCaption, PR::Plain, "end"},
    {"end", PK::Edit, {124, 42, 80, 24}, ""},
    // The forms a time may take: they describe the box.
    {"forms", PK::Text, {12, 70, 336, 30}, "", PR::Plain, {}, {}, 0, false, {}, false, true},
    {"minutesCaption", PK::Caption, {12, 104, 130, 18}, times::MinutesCaption, PR::Plain, "minutes"},
    {"minutes", PK::Field, {144, 104, 204, 18}, ""},
    // Its words name the list the band is of.
    {"bandCaption", PK::Caption, {12, 126, 130, 18}, times::BandCaption, PR::Plain, "band"},
    {"band", PK::Field, {144, 126, 204, 18}, ""},
    {"additionCaption", PK::Caption, {12, 148, 130, 18}, times::AdditionCaption, PR::Plain, "addition"},
    {"addition", PK::Field, {144, 148, 204, 18}, ""},
    // A problem, or the note to check: it changes at each key, and the
    // box's notice speaks for it once a change.
    {"message", PK::Text, {12, 172, 336, 34}, "", PR::Plain, {}, {}, 0, true, {}, false, true},
    {"ok", PK::Button, {192, 214, 75, 26}, finder::Ok, PR::Accept},
    {"cancel", PK::Button, {273, 214, 75, 26}, finder::Cancel, PR::Reject},
};

const BoxPart MonthParts[] = {
    {"file", PK::Text, {12, 12, 416, 18}, ""},
    {"encodingCaption", PK::Caption, {12, 41, 90, 18}, month::EncodingCaption, PR::Plain, "encoding"},
    {"encoding", PK::Choice, {104, 38, 160, 24}, "", PR::Plain, {}, month::Encodings},
    {"progress", PK::Progress, {12, 72, 416, 20}, ""},
    {"count", PK::Text, {12, 98, 416, 18}, ""},
    {"summary", PK::Report, {12, 122, 416, 112}, "", PR::Plain, {}, {}, 0, false, month::Title},
    {"open", PK::Button, {12, 244, 90, 26}, month::Open},
    {"openFolder", PK::Button, {108, 244, 140, 26}, month::OpenFolder},
    // 中止 while the file runs, 閉じる once it has ended; Escape alike.
    {"closeOrCancel", PK::Button, {338, 244, 90, 26}, month::Cancel, PR::Reject},
};

const BoxDescription BoxTable[] = {
    {BoxId::CodeFinder, "finder", finder::Title, 400, 300, FinderParts, "code", ""},
    {BoxId::TimeEntry, "times", times::Title, 360, 250, TimeParts, "start", "forms"},
    {BoxId::MonthFile, "monthfile", month::Title, 440, 280, MonthParts, "closeOrCancel", ""},
};
// clang-format on

// The words of a caption as a name: without the colon that ends them.
std::string WithoutColon(std::string_view words)
{
    constexpr std::string_view colon = "：";
    if (words.size() >= colon.size() && words.substr(words.size() - colon.size()) == colon)
        words.remove_suffix(colon.size());
    return std::string(words);
}

}  // namespace

const BoxDescription& BoxOf(BoxId id)
{
    const BoxDescription& box = BoxTable[static_cast<std::size_t>(id)];
    if (box.id != id) throw std::logic_error("the box table is out of order");
    return box;
}

std::span<const BoxDescription> Boxes() { return BoxTable; }

std::size_t PartIndex(const BoxDescription& box, std::string_view name)
{
    for (std::size_t i = 0; i < box.parts.size(); ++i)
        if (box.parts[i].name == name) return i;
    throw std::invalid_argument("the box " + std::string(box.name) + " has no part named " + std::string(name));
}

std::optional<std::size_t> CaptionOf(const BoxDescription& box, std::size_t part)
{
    for (std::size_t i = 0; i < box.parts.size(); ++i)
        if (box.parts[i].kind == PartKind::Caption && box.parts[i].names == box.parts[part].name) return i;
    return std::nullopt;
}

std::string AccessibleNameOf(const BoxDescription& box, std::size_t part)
{
    if (const auto caption = CaptionOf(box, part)) return WithoutColon(box.parts[*caption].text);
    return std::string(box.parts[part].accessibleName);
}

BoxState InitialState(const BoxDescription& box)
{
    BoxState state;
    state.parts.resize(box.parts.size());
    for (std::size_t i = 0; i < box.parts.size(); ++i) state.parts[i].text = std::string(box.parts[i].text);
    state.focus = PartIndex(box, box.focus);
    return state;
}

void BoxModel::Typed(std::size_t, std::string_view) {}

void BoxModel::Picked(std::size_t, int) {}

BoxAnswer ChoiceBox::Pressed(std::size_t part)
{
    switch (Description().parts[part].role) {
    case PartRole::Accept:
        return Chosen() ? BoxAnswer::Accept : BoxAnswer::Stay;
    case PartRole::Reject:
        return BoxAnswer::Close;
    case PartRole::Plain:
        break;
    }
    return BoxAnswer::Stay;
}

}  // namespace form
