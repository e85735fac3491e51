/*
 * Keeps the window's layouts in one constant table and hands them out by id or all together;
 * callers get a reference or a span into static storage, so there is nothing to free.
 */
#include "form/FormLayouts.h"

#include <stdexcept>

namespace form {

namespace {

using L = LayoutId;
// Marks a Top that keeps its present value, so a control's place can depend on the layouts applied
// before.
constexpr std::nullopt_t Kept = std::nullopt;

// id, name, height, buttons, Panel3, chkSeikatu, total-time row, footer moves
// clang-format off
const Layout LayoutTable[] = {
    {L::Start, "start", 240, 140, Kept, Kept, Kept, true},
    {L::BodyCareKind, "body care, no band", 280, 180, 286, Kept, Kept, true},
    {L::LifeSupportKind, "life support, no band", 280, 180, 182, Kept, Kept, true},
    {L::HospitalRideKind, "hospital ride", 388, 285, 120, Kept, Kept, true},
    {L::NoKind, "no kind", 240, Kept, Kept, Kept, Kept, false},
    {L::LongBand, "body-care band 8", 500, 400, 240, 208, Kept, true},
    {L::ShortBand, "body-care band 0 to 7 or none", 480, 370, 208, 178, Kept, true},
    {L::LifeSupportBand, "life-support band", 460, 345, Kept, Kept, Kept, true},
    {L::ContinuationShortBand, "continuation, band 0 to 7", 520, 420, 256, Kept, 210, true},
    {L::ContinuationLongBand, "continuation, band 8", 550, 450, 286, Kept, 240, true},
    {L::ContinuationClearLongBand, "continuation clear, band 8", 500, 400, 240, Kept, Kept, true},
    {L::ContinuationClearShortBand, "continuation clear, other band", 480, 370, 208, Kept, Kept, true},
};
// clang-format on

}  // namespace

const Layout& LayoutOf(LayoutId id)
{
    // The enumerator's value is the row index: LifeSupportKind is 2 and takes the third row. A row
    // and its enumerator must therefore move together.
    const Layout& layout = LayoutTable[static_cast<std::size_t>(id)];
    // Stops a misplaced row from silently putting controls in another layout's positions.
    if (layout.id != id) throw std::logic_error("the layout table is out of order");
    return layout;
}

std::span<const Layout> Layouts() { return LayoutTable; }

}  // namespace form
