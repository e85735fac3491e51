/*
 * Looks up a service code as it is typed and gives what a box shows and says about it. FinderBox
 * passes each edit to CodeFinder::SetText, which keeps the digits, drops the old answer and looks
 * up a code once it is complete. Picture and Spoken only read that stored answer, and State lays
 * it over the box's initial state. looked_ and found_ tell an unfinished code from an unknown one,
 * and empty choices_ after a find mean a code that cannot be accepted.
 */
#include "form/CodeFinder.h"

#include <utility>

#include "search/ReverseLookup.h"
#include "search/UnitFormat.h"
#include "text/Utf8.h"

namespace form {

namespace finder {

const BoxLayout& Layout()
{
    // Built once, at the first call. The values are matched by position, so their order must stay
    // that of BoxLayout's members.
    static const BoxLayout layout = [] {
        const BoxDescription& box = BoxOf(BoxId::CodeFinder);
        const auto at = [&box](std::size_t part) { return box.parts[part].rect; };
        return BoxLayout{box.width,          box.height,         at(part::CodeCaption),    at(part::Code),
                         at(part::NameCaption), at(part::Name),   at(part::UnitsCaption),   at(part::Units),
                         at(part::ChoicesCaption), at(part::Choices), at(part::Message),  at(part::Ok),
                         at(part::Cancel)};
    }();
    return layout;
}

}  // namespace finder

namespace {

// The digits of a text, ASCII or full-width (what a Japanese input method
// types), as ASCII, at most `limit` of them.
std::string DigitsOf(std::string_view text, std::size_t limit)
{
    std::string digits;
    for (const char c : utf8::NarrowedAscii(text)) {
        // Other characters are skipped, not refused: with a limit of 6, "12-34567" gives "123456".
        if (digits.size() < limit && c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

}  // namespace

CodeFinder::CodeFinder(RegionalSeparators separators)
    : separators_(std::move(separators))
{
}

void CodeFinder::SetText(std::string_view text)
{
    std::string digits = DigitsOf(text, finder::CodeDigits);
    // An edit that leaves the digits alike, such as an added letter, keeps the item already
    // picked.
    if (digits == digits_) return;
    digits_ = std::move(digits);
    // Everything is cleared before the early returns below, so an unfinished or unknown code never
    // shows the last one's answer.
    looked_ = found_ = false;
    name_.clear();
    units_.clear();
    choices_.clear();
    described_.clear();
    selection_ = -1;
    if (digits_.size() != finder::CodeDigits) return;

    looked_ = true;
    const std::optional<CodeLookup> found = LookUpCode(digits_);
    if (!found) return;
    found_ = true;
    name_ = found->name;
    if (found->units) units_ = FormatUnitCount(*found->units, separators_.thousands);
    choices_ = found->choices;
    // described_ stays index for index with choices_, so one selection serves both.
    for (const TSearchConditions& c : choices_) described_.push_back(DescribeInWindowWords(c));
    if (!choices_.empty()) selection_ = 0;
}

void CodeFinder::Select(int index)
{
    // -1 is let through as "nothing picked"; other indexes outside the list leave the selection
    // alone.
    if (index < -1 || index >= static_cast<int>(choices_.size())) return;
    selection_ = index;
}

FinderPicture CodeFinder::Picture() const
{
    FinderPicture picture;
    picture.code = digits_;
    picture.name = name_;
    picture.units = units_;
    picture.choices = described_;
    picture.selection = selection_;
    if (looked_ && !found_) picture.message = finder::NoSuchCode;
    if (found_ && choices_.empty()) picture.message = finder::AdditionOnly;
    picture.canAccept = !choices_.empty();
    return picture;
}

std::optional<TSearchConditions> CodeFinder::Chosen() const
{
    if (choices_.empty()) return std::nullopt;
    // With nothing picked the first choice counts, which is why canAccept asks only for choices.
    return choices_[static_cast<std::size_t>(selection_ < 0 ? 0 : selection_)];
}

std::string CodeFinder::Spoken() const
{
    // Silent until the code is complete, so half-typed codes are not announced.
    if (!looked_) return {};
    if (!found_) return std::string(finder::NoSuchCode);
    std::string said = "サービス名称 " + name_;
    if (!units_.empty()) said += "、単位数 " + units_;
    if (choices_.empty()) return said + "、" + std::string(finder::AdditionOnly);
    return said + "、選択 " + std::to_string(choices_.size()) + " 通り";
}

const BoxDescription& FinderBox::Description() const { return BoxOf(BoxId::CodeFinder); }

BoxState FinderBox::State() const
{
    namespace p = finder::part;
    // Starts from the description so that captions and button words are kept; only the changing
    // parts are overwritten.
    BoxState state = InitialState(Description());
    const FinderPicture picture = finder_.Picture();
    state.parts[p::Code].text = picture.code;
    state.parts[p::Name].text = picture.name;
    state.parts[p::Units].text = picture.units;
    state.parts[p::Choices].items = picture.choices;
    state.parts[p::Choices].selection = picture.selection;
    state.parts[p::Message].text = picture.message;
    state.parts[p::Ok].enabled = picture.canAccept;
    state.spoken = finder_.Spoken();
    state.utterance = utterance_;
    return state;
}

void FinderBox::Typed(std::size_t part, std::string_view text)
{
    if (part != finder::part::Code) return;
    finder_.SetText(text);
    // Each key is answered: what six digits name is heard again.
    ++utterance_;
}

void FinderBox::Picked(std::size_t part, int index)
{
    if (part == finder::part::Choices) finder_.Select(index);
}

}  // namespace form
