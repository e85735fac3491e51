/*
 * Lists the combinations of choices by nested loops, one per field, and returns them as ready
 * search conditions. Fields that do not belong to the kind keep their defaults. The order is fixed
 * by the nesting: kind changes slowest, establishment addition fastest.
 */
#include "search/WindowChoices.h"

std::vector<TSearchConditions> WindowChoices()
{
    using namespace ChoiceLists;
    std::vector<TSearchConditions> all;
    for (const std::int32_t kind : {BodyCare, LifeSupport, HospitalRide}) {
        // Hospital rides have no bands; the 1 lets the band loop run once for them.
        const auto bands = static_cast<std::int32_t>(kind == BodyCare      ? BodyCareBands.size()
                                                     : kind == LifeSupport ? LifeSupportBands.size()
                                                                           : 1);
        const std::int32_t options = kind == BodyCare ? TotalTimeOptionCount + 1 : 1;  // 0: no continuation
        for (std::int32_t band = 0; band < bands; ++band) {
            for (std::int32_t option = 0; option < options; ++option) {
                for (const bool twoCarers : {false, true}) {
                    if (twoCarers && !OffersTwoCarers(kind)) continue;  // the window hides that box for rides
                    for (const bool grade3 : {false, true}) {
                        for (std::int32_t time = 0; time < static_cast<std::int32_t>(TimeOfDayAdditions.size());
                             ++time) {
                            for (std::int32_t est = 0; est < static_cast<std::int32_t>(EstablishmentAdditions.size());
                                 ++est) {
                                TSearchConditions c;
                                c.ServiceKind = kind;
                                if (kind == BodyCare) c.BodyCareBand = band;
                                // This band takes its units from the minutes, and a search without
                                // them would be refused as incomplete.
                                if (kind == BodyCare && band == BodyCareBandFromMinutes) c.BodyCareMinutes = "240";
                                if (kind == LifeSupport) c.LifeSupportBand = band;
                                c.ContinueLifeSupport = option > 0;
                                // Option 0 gives -1, which is NoChoice and matches the unticked
                                // continuation; options from 1 up become positions from 0.
                                c.TotalTimeOption = option - 1;
                                c.Grade3Carer = grade3;
                                c.TwoCarers = twoCarers;
                                // Item 0 of the list means no addition. It is stored as NoChoice,
                                // so that this choice appears in one form only; the establishment
                                // below is treated the same way.
                                c.TimeOfDayAddition = time == 0 ? NoChoice : time;
                                c.EstablishmentAddition = est == 0 ? NoChoice : est;
                                all.push_back(c);
                            }
                        }
                    }
                }
            }
        }
    }
    return all;
}
