/*
 * Goes from a service name back to the window choices behind it, and words a set of choices as one
 * line. The search composes the name of every candidate and compares, so it needs no reverse
 * table. The description uses the index fields of the conditions to pick captions, so they must be
 * in range for their lists.
 */
#include "cli/ReverseLookup.h"

#include "search/WindowChoices.h"

#include "catalogue/ChoiceLists.h"
#include "search/ServiceCodeSearch.h"
#include "search/TotalTimeOptions.h"
#include "text/Quoting.h"

namespace {

using ChoiceLists::NoChoice;

using ChoiceLists::BodyCare;
using ChoiceLists::HospitalRide;
using ChoiceLists::LifeSupport;

std::string Item(std::string_view text) { return text::Enclosed("\"", text, "\""); }

}  // namespace

std::vector<TSearchConditions> ChoicesComposing(const std::string& name)
{
    std::vector<TSearchConditions> found;
    for (const TSearchConditions& c : WindowChoices()) {
        // Several sets may compose the same name; all are kept, in the order WindowChoices gives
        // them.
        if (ComposeServiceName(c) == name) found.push_back(c);
    }
    return found;
}

std::string DescribeChoices(const TSearchConditions& c)
{
    std::string line = "kind " + Item(ChoiceLists::ServiceKinds[static_cast<std::size_t>(c.ServiceKind)]);
    if (c.ServiceKind == BodyCare) {
        line += ", band " + Item(ChoiceLists::BodyCareBands[static_cast<std::size_t>(c.BodyCareBand)]);
        if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) line += " (240 minutes or more)";
        if (c.ContinueLifeSupport) {
            // The option is stored from 0 but shown from 1, so 0 reads as "total time option 1".
            line += ", continued by life support, total time option " + std::to_string(c.TotalTimeOption + 1);
            // The open-ended band has no fixed option texts, so only its number can be given.
            if (c.BodyCareBand != ChoiceLists::BodyCareBandFromMinutes) {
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
    // Index 0 stands for no addition and is left out of the line.
    if (c.TimeOfDayAddition > 0)
        line += ", " + Item(ChoiceLists::TimeOfDayAdditions[static_cast<std::size_t>(c.TimeOfDayAddition)]);
    if (c.EstablishmentAddition > 0)
        line += ", " + Item(ChoiceLists::EstablishmentAdditions[static_cast<std::size_t>(c.EstablishmentAddition)]);
    return line;
}
