/*
 * Answers a lookup by composing names forwards: the name of each set of window choices is
 * composed, and the sets whose name equals the table row's name are its choices. LookUpCode finds
 * the row, takes its sets from ChoicesComposing and runs the ordinary search on the first one for
 * the units, so the counts come from the same rules as a search. The two Describe functions turn
 * one set into text and index the choice lists directly, so they need positions that lie inside
 * those lists.
 */
#include "search/ReverseLookup.h"

#include <unordered_map>
#include <variant>

#include "catalogue/ChoiceLists.h"
#include "catalogue/ServiceCodeTable.h"
#include "search/WindowChoices.h"
#include "search/ServiceCodeSearch.h"
#include "search/TotalTimeOptions.h"
#include "search/WholeNumber.h"
#include "text/Quoting.h"

namespace {

using ChoiceLists::NoChoice;

using ChoiceLists::BodyCare;
using ChoiceLists::HospitalRide;
using ChoiceLists::LifeSupport;

std::string Item(std::string_view text) { return text::Enclosed("\"", text, "\""); }

// Shared by the whole process and read at the start of each ChoicesComposing call, so a switch
// takes effect from the next lookup.
bool useIndex = true;

// Each name's sets, in the order of the window's choices, as the walk finds them.
const std::unordered_map<std::string, std::vector<TSearchConditions>>& ChoicesByName()
{
    // Built on the first indexed lookup and kept until the program ends; later calls only read it.
    static const auto index = [] {
        std::unordered_map<std::string, std::vector<TSearchConditions>> byName;
        // Appending in walk order keeps each name's sets in the order the plain walk gives, so the
        // first set, which decides the units, is the same either way.
        for (const TSearchConditions& c : WindowChoices()) byName[ComposeServiceName(c)].push_back(c);
        return byName;
    }();
    return index;
}

}  // namespace

void UseChoicesIndex(bool on) { useIndex = on; }

std::vector<TSearchConditions> ChoicesComposing(const std::string& name)
{
    if (useIndex) {
        const auto& index = ChoicesByName();
        const auto sets = index.find(name);
        // The caller gets a copy, so changing the returned sets leaves the index as it was.
        return sets == index.end() ? std::vector<TSearchConditions>{} : sets->second;
    }
    std::vector<TSearchConditions> found;
    for (const TSearchConditions& c : WindowChoices()) {
        if (ComposeServiceName(c) == name) found.push_back(c);
    }
    return found;
}

std::optional<CodeLookup> LookUpCode(std::string_view code)
{
    for (const auto& row : TServiceCodeTable::Builtin().Rows()) {
        if (row.Code != code) continue;
        CodeLookup found{row.Code, row.Name, std::nullopt, ChoicesComposing(row.Name)};
        // An addition-only row has no sets, so there is nothing to search and `units` stays empty.
        if (!found.choices.empty()) {
            const TSearchOutcome outcome = SearchServiceCode(found.choices.front());
            // A warning instead of a result also leaves `units` empty.
            if (const auto* result = std::get_if<TSearchResult>(&outcome)) found.units = result->UnitCount;
        }
        return found;
    }
    return std::nullopt;
}

std::string DescribeInWindowWords(const TSearchConditions& c)
{
    std::string line(ChoiceLists::ServiceKinds[static_cast<std::size_t>(c.ServiceKind)]);
    const auto add = [&](std::string_view words) {
        line += "／";
        line += words;
    };
    if (c.ServiceKind == BodyCare) {
        add(ChoiceLists::BodyCareBands[static_cast<std::size_t>(c.BodyCareBand)]);
        if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) add(c.BodyCareMinutes + "分");
        if (c.ContinueLifeSupport) {
            add("引き続き生活援助が中心");
            const auto texts = TotalTimeItemsFor(c);
            // The items may be empty, and the option may be NoChoice, so the position is checked
            // before it is used.
            if (c.TotalTimeOption >= 0 && static_cast<std::size_t>(c.TotalTimeOption) < texts.size())
                add(texts[static_cast<std::size_t>(c.TotalTimeOption)]);
        }
    }
    if (c.ServiceKind == LifeSupport) add(ChoiceLists::LifeSupportBands[static_cast<std::size_t>(c.LifeSupportBand)]);
    if (c.TwoCarers) add("２人の介護員等");
    if (c.Grade3Carer) add("３級介護訪問員");
    // Above 0 skips both NoChoice and item 0, which adds nothing.
    if (c.TimeOfDayAddition > 0) add(ChoiceLists::TimeOfDayAdditions[static_cast<std::size_t>(c.TimeOfDayAddition)]);
    if (c.EstablishmentAddition > 0)
        add(ChoiceLists::EstablishmentAdditions[static_cast<std::size_t>(c.EstablishmentAddition)]);
    return line;
}

std::string DescribeChoices(const TSearchConditions& c)
{
    std::string line = "kind " + Item(ChoiceLists::ServiceKinds[static_cast<std::size_t>(c.ServiceKind)]);
    if (c.ServiceKind == BodyCare) {
        line += ", band " + Item(ChoiceLists::BodyCareBands[static_cast<std::size_t>(c.BodyCareBand)]);
        if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) line += " (240 minutes or more)";
        if (c.ContinueLifeSupport) {
            // Positions count from 0 and the text from 1: TotalTimeOption 0 is written as option
            // 1.
            line += ", continued by life support, total time option " + std::to_string(c.TotalTimeOption + 1);
            if (c.BodyCareBand != ChoiceLists::BodyCareBandFromMinutes) {
                // Below band 8 the texts depend on the band alone, so 0 will do for the minutes.
                const auto texts = BuildTotalTimeOptions(c.BodyCareBand, 0);
                line += " " + Item(texts[static_cast<std::size_t>(c.TotalTimeOption)]);
            } else {
                line += " (its text depends on the minutes)";
            }
        }
    }
    if (c.ServiceKind == LifeSupport)
        line += ", band " + Item(ChoiceLists::LifeSupportBands[static_cast<std::size_t>(c.LifeSupportBand)]);
    if (c.TwoCarers) line += ", " + Item(ChoiceLists::TwoCarersCaption);
    if (c.Grade3Carer) line += ", " + Item(ChoiceLists::Grade3CarerCaption);
    if (c.TimeOfDayAddition > 0)
        line += ", " + Item(ChoiceLists::TimeOfDayAdditions[static_cast<std::size_t>(c.TimeOfDayAddition)]);
    if (c.EstablishmentAddition > 0)
        line += ", " + Item(ChoiceLists::EstablishmentAdditions[static_cast<std::size_t>(c.EstablishmentAddition)]);
    return line;
}
