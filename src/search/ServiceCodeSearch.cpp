#include "search/ServiceCodeSearch.h"

#include <limits>

#include "catalogue/BaseUnits.h"
#include "catalogue/ServiceNames.h"
#include "search/WholeNumber.h"

namespace {

using namespace ServiceNames;
using ChoiceLists::NoChoice;

bool InList(std::int32_t position, std::size_t listSize)
{
    return position >= 0 && static_cast<std::size_t>(position) < listSize;
}

// -1 and every item of the list are valid choices.
bool ChoiceOrNone(std::int32_t position, std::size_t listSize)
{
    return position == NoChoice || InList(position, listSize);
}

bool IsKind(const TSearchConditions& c, TServiceKind kind)
{
    return c.ServiceKind == static_cast<std::int32_t>(kind);
}

bool UsesTotalTime(const TSearchConditions& c)
{
    return IsKind(c, TServiceKind::skBodyCare) && c.ContinueLifeSupport;
}

TSearchWarning Incomplete() { return {SearchWarnings::IncompleteConditions, false}; }

// The checks in order; the first that fails decides the warning. Positions
// outside their lists cannot come from the window; they count as incomplete
// so that no table is read out of range.
std::optional<TSearchWarning> Validate(const TSearchConditions& c)
{
    if (!InList(c.ServiceKind, ChoiceLists::ServiceKinds.size())) return Incomplete();
    const bool bodyCare = IsKind(c, TServiceKind::skBodyCare);
    if (bodyCare && !InList(c.BodyCareBand, ChoiceLists::BodyCareBands.size())) return Incomplete();
    if (IsKind(c, TServiceKind::skLifeSupport) && !InList(c.LifeSupportBand, ChoiceLists::LifeSupportBands.size()))
        return Incomplete();
    if (c.ContinueLifeSupport && c.TotalTimeOption == NoChoice) return Incomplete();
    if (UsesTotalTime(c) && !InList(c.TotalTimeOption, ChoiceLists::TotalTimeOptionCount)) return Incomplete();
    if (!ChoiceOrNone(c.TimeOfDayAddition, ChoiceLists::TimeOfDayAdditions.size()) ||
        !ChoiceOrNone(c.EstablishmentAddition, ChoiceLists::EstablishmentAdditions.size()))
        return Incomplete();
    if (bodyCare && c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) {
        const auto minutes = ParseInteger(c.BodyCareMinutes);
        if (!minutes) return Incomplete();
        if (*minutes < UnitConstants::LongCareMinimumMinutes)
            return TSearchWarning{SearchWarnings::TooFewMinutes, true};
    }
    return std::nullopt;
}

bool HasEstablishment(const TSearchConditions& c) { return c.EstablishmentAddition >= 1; }

std::string Head(const TSearchConditions& c)
{
    const bool shortHead = HasEstablishment(c);
    switch (static_cast<TServiceKind>(c.ServiceKind)) {
    case TServiceKind::skBodyCare: {
        const std::string n = std::to_string(c.BodyCareBand + 1);
        if (!c.ContinueLifeSupport) return (shortHead ? BodyCareShortHead : BodyCareLongHead) + n;
        const std::string m = std::to_string(c.TotalTimeOption + 1);
        return shortHead ? ContinuedShortHead1 + n + ContinuedShortHead2 + m
                         : ContinuedLongHead1 + n + ContinuedLongHead2 + m;
    }
    case TServiceKind::skLifeSupport:
        return (shortHead ? LifeSupportShortHead : LifeSupportLongHead) + std::to_string(c.LifeSupportBand + 2);
    case TServiceKind::skHospitalRide:
        break;
    }
    return HospitalRideHead;
}

std::int64_t BaseUnits(const TSearchConditions& c)
{
    switch (static_cast<TServiceKind>(c.ServiceKind)) {
    case TServiceKind::skBodyCare:
        if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) {
            const std::int64_t minutes = StrToInt(c.BodyCareMinutes);
            return (minutes - UnitConstants::LongCareOffsetMinutes) / UnitConstants::LongCareStepMinutes *
                       UnitConstants::UnitsPerStep +
                   UnitConstants::LongCareBase;
        }
        return StrToInt(BaseUnitTable[static_cast<std::size_t>(c.BodyCareBand)]);
    case TServiceKind::skLifeSupport:
        return UnitConstants::LifeSupportUnits[static_cast<std::size_t>(c.LifeSupportBand)];
    case TServiceKind::skHospitalRide:
        break;
    }
    return UnitConstants::HospitalRideUnits;
}

}  // namespace

std::int64_t RoundUnits(std::int64_t u, TUnitFactor factor)
{
    switch (factor) {
    case TUnitFactor::Grade3: return (7 * u + 5) / 10;
    case TUnitFactor::TwoCarers: return 2 * u;
    case TUnitFactor::EarlyLate: return (5 * u + 2) / 4;
    case TUnitFactor::Midnight: return (3 * u + 1) / 2;
    case TUnitFactor::EstablishmentI: return (12 * u + 5) / 10;
    case TUnitFactor::EstablishmentII: return (11 * u + 5) / 10;
    }
    return u;
}

std::string ComposeServiceName(const TSearchConditions& c)
{
    std::string name = Head(c);
    if (c.Grade3Carer) name += Grade3Suffix;
    if (c.TwoCarers) name += TwoCarersSuffix;
    if (c.TimeOfDayAddition == 1) name += EarlyLateSuffix;
    if (c.TimeOfDayAddition == 2) name += MidnightSuffix;
    if (HasEstablishment(c)) name += EstablishmentSuffix[c.EstablishmentAddition];
    return name;
}

std::int64_t CalcUnitCount(const TSearchConditions& c)
{
    std::int64_t u = BaseUnits(c);
    if (UsesTotalTime(c)) u += static_cast<std::int64_t>(c.TotalTimeOption + 1) * UnitConstants::UnitsPerStep;
    if (c.Grade3Carer) u = RoundUnits(u, TUnitFactor::Grade3);
    if (c.TwoCarers) u = RoundUnits(u, TUnitFactor::TwoCarers);
    if (c.TimeOfDayAddition == 1) u = RoundUnits(u, TUnitFactor::EarlyLate);
    if (c.TimeOfDayAddition == 2) u = RoundUnits(u, TUnitFactor::Midnight);
    if (c.EstablishmentAddition == 1) u = RoundUnits(u, TUnitFactor::EstablishmentI);
    if (c.EstablishmentAddition >= 2) u = RoundUnits(u, TUnitFactor::EstablishmentII);
    return u;
}

TSearchOutcome SearchServiceCode(const TSearchConditions& conditions, const TServiceCodeTable& table)
{
    if (auto warning = Validate(conditions)) return *warning;

    std::string name = ComposeServiceName(conditions);
    const std::int64_t units = CalcUnitCount(conditions);
    // Only a record with far more minutes than the three-character box holds
    // gets here; a wrapped count would be a wrong bill.
    if (units > std::numeric_limits<std::int32_t>::max()) return Incomplete();

    std::string code = table.CodeAt(table.IndexOfName(name));
    return TSearchResult{std::move(code), std::move(name), static_cast<std::int32_t>(units)};
}
