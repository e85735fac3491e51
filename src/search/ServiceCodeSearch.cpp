/*
 * Turns one set of window choices into a service name, its code and its unit count, or into a
 * warning. SearchServiceCode reads the minutes once, validates, composes the name, counts the
 * units and looks the name up in the table. Validation has to come first, because the helpers
 * after it index lists and unit tables without checking. Name and units both walk the one
 * Additions table, so an addition cannot reach one and miss the other.
 */
#include "search/ServiceCodeSearch.h"

#include <limits>
#include <optional>

#include "catalogue/BaseUnits.h"
#include "catalogue/ServiceNames.h"
#include "search/WholeNumber.h"

namespace {

using namespace ServiceNames;
using ChoiceLists::NoChoice;

// The sign is tested before the cast, since a negative position would turn into a huge unsigned
// number.
bool InList(std::int32_t position, std::size_t listSize)
{
    return position >= 0 && static_cast<std::size_t>(position) < listSize;
}

// -1 and every item of the list are valid choices.
bool ChoiceOrNone(std::int32_t position, std::size_t listSize)
{
    return position == NoChoice || InList(position, listSize);
}

bool IsKind(const TSearchConditions& c, TServiceKind kind) { return c.ServiceKind == static_cast<std::int32_t>(kind); }

// The total time counts only after body care; a continuation tick left on another kind adds no
// units.
bool UsesTotalTime(const TSearchConditions& c) { return IsKind(c, TServiceKind::skBodyCare) && c.ContinueLifeSupport; }

TSearchWarning Incomplete() { return {SearchWarnings::IncompleteConditions, false}; }

// The checks in order; the first that fails decides the warning. Positions
// outside their lists cannot come from the window; they count as incomplete
// so that no table is read out of range.
std::optional<TSearchWarning> Validate(const TSearchConditions& c, std::optional<std::int32_t> minutes)
{
    // The kind comes first because the later checks, and the casts to TServiceKind, depend on it.
    if (!InList(c.ServiceKind, ChoiceLists::ServiceKinds.size())) return Incomplete();
    const bool bodyCare = IsKind(c, TServiceKind::skBodyCare);
    if (bodyCare && !InList(c.BodyCareBand, ChoiceLists::BodyCareBands.size())) return Incomplete();
    if (IsKind(c, TServiceKind::skLifeSupport) && !InList(c.LifeSupportBand, ChoiceLists::LifeSupportBands.size()))
        return Incomplete();
    // A ticked continuation without a total time is refused for any kind, while the range of the
    // option is checked only where it is used, with body care.
    if (c.ContinueLifeSupport && c.TotalTimeOption == NoChoice) return Incomplete();
    if (UsesTotalTime(c) && !InList(c.TotalTimeOption, ChoiceLists::TotalTimeOptionCount)) return Incomplete();
    if (!ChoiceOrNone(c.TimeOfDayAddition, ChoiceLists::TimeOfDayAdditions.size()) ||
        !ChoiceOrNone(c.EstablishmentAddition, ChoiceLists::EstablishmentAdditions.size()))
        return Incomplete();
    // The minutes matter only in band 8; in the shorter bands an empty or unreadable box is no
    // obstacle.
    if (bodyCare && c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) {
        if (!minutes) return Incomplete();
        // The one warning here that sets ClearContinuation.
        if (UnitConstants::TooFewForLongCare(*minutes))
            return TSearchWarning{SearchWarnings::TooFewMinutes, true};
    }
    return std::nullopt;
}

// Relies on the levels being numbered upwards from EstablishmentI, so that NoChoice falls below
// them. It selects the short heads in Head.
bool HasEstablishment(const TSearchConditions& c) { return c.EstablishmentAddition >= ChoiceLists::EstablishmentI; }

// Each addition once: when it applies, the suffix it adds to the name and
// the factor it applies to the units, in the order both are applied.
struct TAddition {
    // A plain function pointer: the lambdas below capture nothing, which lets the table be
    // constexpr.
    bool (*applies)(const TSearchConditions&);
    const char* suffix;
    TUnitFactor factor;
};

// The order affects the units as well as the name, because each step is rounded. 82 units with
// Grade3 and then TwoCarers give 57 and then 114; the other way round they would give 164 and then
// 115. Entries that test the same field exclude each other, so at most one time-of-day and one
// establishment entry applies.
constexpr TAddition Additions[] = {
    {[](const TSearchConditions& c) { return c.Grade3Carer; }, Grade3Suffix, TUnitFactor::Grade3},
    {[](const TSearchConditions& c) { return c.TwoCarers; }, TwoCarersSuffix, TUnitFactor::TwoCarers},
    {[](const TSearchConditions& c) { return c.TimeOfDayAddition == ChoiceLists::EarlyLate; }, EarlyLateSuffix,
     TUnitFactor::EarlyLate},
    {[](const TSearchConditions& c) { return c.TimeOfDayAddition == ChoiceLists::Midnight; }, MidnightSuffix,
     TUnitFactor::Midnight},
    {[](const TSearchConditions& c) { return c.EstablishmentAddition == ChoiceLists::EstablishmentI; },
     EstablishmentSuffix[ChoiceLists::EstablishmentI], TUnitFactor::EstablishmentI},
    {[](const TSearchConditions& c) { return c.EstablishmentAddition == ChoiceLists::EstablishmentII; },
     EstablishmentSuffix[ChoiceLists::EstablishmentII], TUnitFactor::EstablishmentII},
    // Level III is named apart but counted as level II.
    {[](const TSearchConditions& c) { return c.EstablishmentAddition == ChoiceLists::EstablishmentIII; },
     EstablishmentSuffix[ChoiceLists::EstablishmentIII], TUnitFactor::EstablishmentII},
};

// A factor as a ratio; the product is rounded to the nearest whole number,
// exact halves up.
struct TRatio {
    // Whole numbers keep the rounding exact, where a floating-point 0.7 would not be.
    std::int64_t numerator, denominator;
};

constexpr TRatio RatioOf(TUnitFactor factor)
{
    switch (factor) {
    case TUnitFactor::Grade3:
        return {7, 10};
    case TUnitFactor::TwoCarers:
        return {2, 1};
    case TUnitFactor::EarlyLate:
        return {5, 4};
    case TUnitFactor::Midnight:
        return {3, 2};
    case TUnitFactor::EstablishmentI:
        return {12, 10};
    case TUnitFactor::EstablishmentII:
        return {11, 10};
    }
    // Reached only by a value outside the enum; it leaves the units unchanged.
    return {1, 1};
}

std::string Head(const TSearchConditions& c)
{
    const bool shortHead = HasEstablishment(c);
    switch (static_cast<TServiceKind>(c.ServiceKind)) {
    case TServiceKind::skBodyCare: {
        // Names number the bands from 1, so band 0 becomes "1" and band 8 becomes "9".
        const std::string n = std::to_string(c.BodyCareBand + 1);
        if (!c.ContinueLifeSupport) return (shortHead ? BodyCareShortHead : BodyCareLongHead) + n;
        const std::string m = std::to_string(c.TotalTimeOption + 1);
        return shortHead ? ContinuedShortHead1 + n + ContinuedShortHead2 + m
                         : ContinuedLongHead1 + n + ContinuedLongHead2 + m;
    }
    case TServiceKind::skLifeSupport:
        // Life-support names start at 2: band 0 gives "2" and band 1 gives "3".
        return (shortHead ? LifeSupportShortHead : LifeSupportLongHead) + std::to_string(c.LifeSupportBand + 2);
    case TServiceKind::skHospitalRide:
        break;
    }
    return HospitalRideHead;
}

// `minutes` are the body-care minutes, read once per search.
std::int64_t BaseUnits(const TSearchConditions& c, std::optional<std::int32_t> minutes)
{
    switch (static_cast<TServiceKind>(c.ServiceKind)) {
    case TServiceKind::skBodyCare:
        // Band 8 is computed from the minutes; the bands below it have a fixed count in the table.
        if (c.BodyCareBand == ChoiceLists::BodyCareBandFromMinutes) {
            // In a search Validate has already refused unread minutes, so the fallback of 0 can
            // matter only to a caller of CalcUnitCount that skipped validation.
            return UnitConstants::LongCareSteps(minutes.value_or(0)) * UnitConstants::LongCareUnitsPerStep +
                   UnitConstants::LongCareBase;
        }
        return BaseUnitTable[static_cast<std::size_t>(c.BodyCareBand)];
    case TServiceKind::skLifeSupport:
        return UnitConstants::LifeSupportUnits[static_cast<std::size_t>(c.LifeSupportBand)];
    case TServiceKind::skHospitalRide:
        break;
    }
    return UnitConstants::HospitalRideUnits;
}

std::int64_t UnitCount(const TSearchConditions& c, std::optional<std::int32_t> minutes)
{
    std::int64_t u = BaseUnits(c, minutes);
    // Added before the factors, so the additions multiply this part too. Option 0 already counts
    // as one step, option 2 as three.
    if (UsesTotalTime(c))
        u += static_cast<std::int64_t>(c.TotalTimeOption + 1) * UnitConstants::UnitsPerTotalTimeOption;
    for (const TAddition& addition : Additions) {
        if (addition.applies(c)) u = RoundUnits(u, addition.factor);
    }
    return u;
}

}  // namespace

std::int64_t RoundUnits(std::int64_t u, TUnitFactor factor)
{
    const TRatio r = RatioOf(factor);
    // Adding half the denominator before the truncating division rounds halves up: 82 units at 5/4
    // are 410/4 = 102.5, computed as 412/4 = 103. This holds for counts of zero or more.
    return (r.numerator * u + r.denominator / 2) / r.denominator;
}

std::string ComposeServiceName(const TSearchConditions& c)
{
    std::string name = Head(c);
    // Suffixes are joined in table order, which must match the wording of the table's names, since
    // the code is found by the whole name.
    for (const TAddition& addition : Additions) {
        if (addition.applies(c)) name += addition.suffix;
    }
    return name;
}

std::int64_t CalcUnitCount(const TSearchConditions& c) { return UnitCount(c, ParseInteger(c.BodyCareMinutes)); }

TSearchOutcome SearchServiceCode(const TSearchConditions& conditions, const TServiceCodeTable& table)
{
    const std::optional<std::int32_t> minutes = ParseInteger(conditions.BodyCareMinutes);
    // Nothing below may run on conditions that failed here.
    if (auto warning = Validate(conditions, minutes)) return *warning;

    std::string name = ComposeServiceName(conditions);
    const std::int64_t units = UnitCount(conditions, minutes);
    // Only a record with far more minutes than the three-character box holds
    // gets here; a wrapped count would be a wrong bill.
    if (units > std::numeric_limits<std::int32_t>::max()) return Incomplete();

    // A name without a row is still a result, with its units and an empty code.
    std::string code = table.CodeAt(table.IndexOfName(name));
    // The narrowing cast loses nothing, because larger counts were turned away above.
    return TSearchResult{std::move(code), std::move(name), static_cast<std::int32_t>(units)};
}
