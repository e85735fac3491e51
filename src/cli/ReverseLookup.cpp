#include "cli/ReverseLookup.h"

#include "catalogue/ChoiceLists.h"
#include "search/ServiceCodeSearch.h"
#include "search/TotalTimeOptions.h"

namespace {

using ChoiceLists::NoChoice;

constexpr int BodyCare = static_cast<int>(TServiceKind::skBodyCare);
constexpr int LifeSupport = static_cast<int>(TServiceKind::skLifeSupport);
constexpr int HospitalRide = static_cast<int>(TServiceKind::skHospitalRide);

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "x" + std::string.
std::string Item(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\"';
    quoted += text;
    quoted += '\"';
    return quoted;
}

}  // namespace

std::vector<TSearchConditions> ChoicesComposing(const std::string& name)
{
    std::vector<TSearchConditions> found;
    for (int kind = 0; kind <= 2; ++kind) {
        const int bands = kind == BodyCare ? static_cast<int>(ChoiceLists::BodyCareBands.size())
                        : kind == LifeSupport ? static_cast<int>(ChoiceLists::LifeSupportBands.size())
                                              : 1;
        const int options = kind == BodyCare ? ChoiceLists::TotalTimeOptionCount + 1 : 1;  // 0: no continuation
        for (int band = 0; band < bands; ++band) {
            for (int option = 0; option < options; ++option) {
                for (int additions = 0; additions < 4; ++additions) {
                    const bool twoCarers = (additions & 2) != 0;
                    if (kind == HospitalRide && twoCarers) continue;  // the window hides that box for rides
                    for (int time = 0; time < static_cast<int>(ChoiceLists::TimeOfDayAdditions.size()); ++time) {
                        for (int est = 0; est < static_cast<int>(ChoiceLists::EstablishmentAdditions.size()); ++est) {
                            TSearchConditions c;
                            c.ServiceKind = kind;
                            if (kind == BodyCare) c.BodyCareBand = band;
                            if (kind == LifeSupport) c.LifeSupportBand = band;
                            c.ContinueLifeSupport = option > 0;
                            c.TotalTimeOption = option - 1;
                            c.Grade3Carer = (additions & 1) != 0;
                            c.TwoCarers = twoCarers;
                            c.TimeOfDayAddition = time == 0 ? NoChoice : time;
                            c.EstablishmentAddition = est == 0 ? NoChoice : est;
                            if (ComposeServiceName(c) == name) found.push_back(c);
                        }
                    }
                }
            }
        }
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
            line += ", continued by life support, total time option " + std::to_string(c.TotalTimeOption + 1);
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
    if (c.TimeOfDayAddition > 0)
        line += ", " + Item(ChoiceLists::TimeOfDayAdditions[static_cast<std::size_t>(c.TimeOfDayAddition)]);
    if (c.EstablishmentAddition > 0)
        line += ", " + Item(ChoiceLists::EstablishmentAdditions[static_cast<std::size_t>(c.EstablishmentAddition)]);
    return line;
}
