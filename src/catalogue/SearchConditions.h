#pragma once

#include <cstdint>
#include <string>

#include "catalogue/ChoiceLists.h"

// One search's choices, as the window holds them when the search is pressed.
// Positions are -1 when nothing is chosen; ranges are not enforced here.
struct TSearchConditions {
    std::int32_t ServiceKind = ChoiceLists::NoChoice;
    std::int32_t BodyCareBand = ChoiceLists::NoChoice;
    std::string BodyCareMinutes;  // the minutes box's text, unchanged
    std::int32_t LifeSupportBand = ChoiceLists::NoChoice;
    bool ContinueLifeSupport = false;
    std::int32_t TotalTimeOption = ChoiceLists::NoChoice;
    bool TwoCarers = false;
    bool Grade3Carer = false;
    std::int32_t TimeOfDayAddition = ChoiceLists::NoChoice;
    std::int32_t EstablishmentAddition = ChoiceLists::NoChoice;

    bool operator==(const TSearchConditions&) const = default;
};
