#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/SearchConditions.h"
#include "form/FormDescription.h"

namespace form {

// Where a control stands now: only Tops and visibility change at run time.
struct ControlPlace {
    int top = 0;
    bool visible = false;  // its own flag: a control inside a hidden panel may still be "visible"
    bool operator==(const ControlPlace&) const = default;
};

// Everything the window shows that can change: the user's choices, the
// total-time list's items, the results, two captions, the Tops and
// visibility of every control, and the window's outer height.
struct FormState {
    TSearchConditions choices;
    std::vector<std::string> totalTimeItems;
    std::string codeText;
    std::string nameText;
    std::string unitsText;
    std::string label2Caption;
    std::string label6Caption;
    int height = 0;
    std::array<ControlPlace, ControlCount> places{};
    std::optional<ControlId> focus;  // the control with the keyboard focus
    // The choices the results were found for; the results stay shown after
    // the choices change, but a line copied from them must be for these.
    std::optional<TSearchConditions> resultsFor;

    const ControlPlace& Place(ControlId id) const { return places[Index(id)]; }
    ControlPlace& Place(ControlId id) { return places[Index(id)]; }

    // The current item of a list, the tick of a tick box.
    int Selection(ControlId list) const;
    bool Ticked(ControlId tick) const;
    // The text an edit box or a label shows now.
    std::string Text(ControlId control) const;
    std::vector<std::string> Items(ControlId list) const;

    bool operator==(const FormState&) const = default;
};

// The separators of the user's regional settings, read by each front end.
struct RegionalSeparators {
    std::string thousands = ",";
    std::string decimal = ".";
};

}  // namespace form
