#pragma once

// The layouts the rules switch between: the window's outer height and the
// Tops of the controls that move. A Top left out is not changed by that
// layout. Moving a control or changing a layout is an edit of this file's
// table alone.

#include <optional>
#include <span>
#include <string_view>

namespace form {

enum class LayoutId {
    Start,                  // when the window is first shown
    BodyCareKind,           // kind 0 chosen, no band yet
    LifeSupportKind,        // kind 1 chosen, no band yet
    HospitalRideKind,       // kind 2
    NoKind,                 // nothing chosen in the kind list: the height alone
    LongBand,               // body-care band 8, continuation clear
    ShortBand,              // any other body-care band, or none
    LifeSupportBand,        // a life-support band chosen
    ContinuationShortBand,  // continuation ticked with band 0 to 7
    ContinuationLongBand,   // continuation ticked with band 8
    ContinuationClearLongBand,
    ContinuationClearShortBand,
};

struct Layout {
    LayoutId id;
    std::string_view name;
    int height;                  // outer, title bar and frame included
    std::optional<int> buttons;  // btnSerch and btnClose together
    std::optional<int> panel3;
    std::optional<int> chkSeikatu;
    std::optional<int> totalTimeRow;  // cmbServiceTime and Label6 together
    bool movesFooter;
};

// The footer keeps fixed distances from the window's lower edge.
struct FooterTops {
    int notice;   // Label8
    int contact;  // txtmail
};
constexpr FooterTops FooterFor(int height) { return {height - 60, height - 48}; }

const Layout& LayoutOf(LayoutId id);
std::span<const Layout> Layouts();

}  // namespace form
