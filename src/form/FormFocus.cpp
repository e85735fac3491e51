/*
 * Works out from the form's state which controls the user can see, and from that where the
 * keyboard focus may go. IsSeen is the base: CanTakeFocus adds the Tab index to it, TabOrder
 * filters the fixed full order with it, and the functions that pick the next control choose from
 * the result. The key, list and tooltip functions need no state, only their arguments. Nothing
 * here moves the focus or changes the form; the caller gets an answer and acts on it. The full Tab
 * order is the one thing kept between calls.
 */
#include "form/FormFocus.h"

#include <algorithm>

namespace form {

namespace {

// Equal edges count as inside, so a control with exactly the same rectangle covers the other
// whole.
bool Contains(const Rect& outer, const Rect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// The comparisons are strict: rectangles that only touch do not overlap. A control whose top
// equals the client height is therefore out of sight.
bool Intersect(const Rect& a, const Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Only the top comes from the state; left, width and height stay as in the table. The result is
// relative to the control's parent.
Rect Placed(const FormState& state, ControlId id)
{
    Rect r = Control(id).rect;
    r.top = state.Place(id).top;
    return r;
}

// The control's rectangle in client coordinates.
Rect InClient(const FormState& state, ControlId id)
{
    Rect r = Placed(state, id);
    // Adds the offset of each parent up to the window. With the table's own tops, txtCode lies at
    // 21 + 5 + 10 = 36.
    for (auto parent = Control(id).parent; parent; parent = Control(*parent).parent) {
        const Rect p = Placed(state, *parent);
        r.left += p.left;
        r.top += p.top;
    }
    return r;
}

}  // namespace

bool IsSeen(const FormState& state, ControlId id)
{
    // Starts with the control itself, then climbs: one hidden panel hides all it holds.
    for (std::optional<ControlId> c = id; c; c = Control(*c).parent) {
        if (!state.Place(*c).visible) return false;
    }
    // The state's height includes the frame, so 25 + 2 * 3 = 31 is taken off: a height of 555
    // leaves a client area of 524.
    const Rect client{0, 0, Window.clientWidth, state.height - Window.FrameAllowance()};
    const Rect r = InClient(state, id);
    if (!Intersect(r, client)) return false;
    // Covered whole by a windowed sibling in front of it, or of a parent (a
    // label overlapped by a list's edge is still seen).
    for (std::optional<ControlId> c = id; c; c = Control(*c).parent) {
        // Repeated for each parent, since a covered panel takes its controls with it. Siblings
        // share a parent, so their parent-relative rectangles can be compared directly.
        const ControlDescription& spec = Control(*c);
        for (const ControlDescription& other : Controls()) {
            if (other.id == *c || other.parent != spec.parent || DrawnBehind(other.id)) continue;
            // Between two windowed controls only the later one is in front. A label or picture
            // button skips this test, as any windowed sibling may cover it. With cmbSeikatu and
            // cmbShintai both shown in the same place, only cmbShintai, created later, is seen.
            if (!DrawnBehind(*c) && Index(other.id) < Index(*c)) continue;
            // The sibling's own flag is enough here: the parents they share were found visible
            // above.
            if (!state.Place(other.id).visible) continue;
            if (Contains(Placed(state, other.id), Placed(state, *c))) return false;
        }
    }
    return true;
}

bool CanTakeFocus(const FormState& state, ControlId id)
{
    const ControlDescription& spec = Control(id);
    // A panel's Tab index only places its children in the order, so the panel itself is turned
    // away.
    return spec.tabIndex >= 0 && spec.kind != ControlKind::Panel && IsSeen(state, id);
}

const std::vector<ControlId>& FullTabOrder()
{
    // Built on the first call and then kept, which is sound because it depends on the constant
    // control table and not on any state.
    static const std::vector<ControlId> order = [] {
        std::vector<ControlId> out;
        // A lambda cannot call itself by name, so it is passed to itself as the first argument.
        const auto walk = [&](auto&& self, std::optional<ControlId> parent) -> void {
            std::vector<const ControlDescription*> children;
            for (const ControlDescription& spec : Controls()) {
                if (spec.parent == parent && spec.tabIndex >= 0) children.push_back(&spec);
            }
            std::stable_sort(children.begin(), children.end(),
                             [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
            for (const ControlDescription* spec : children) {
                if (spec->kind == ControlKind::Panel) {
                    // The panel's controls go in where the panel stands: cmbService (0), then the
                    // three result fields of Panel1 (1), then cmbShintai (2).
                    self(self, spec->id);
                } else {
                    out.push_back(spec->id);
                }
            }
        };
        walk(walk, std::nullopt);
        return out;
    }();
    return order;
}

std::vector<ControlId> TabOrder(const FormState& state)
{
    std::vector<ControlId> order;
    for (const ControlId id : FullTabOrder()) {
        if (CanTakeFocus(state, id)) order.push_back(id);
    }
    return order;
}

std::optional<ControlId> NextInTabOrder(const FormState& state, std::optional<ControlId> from, bool backwards,
                                        bool wrap)
{
    const std::vector<ControlId> order = TabOrder(state);
    if (order.empty()) return std::nullopt;
    // A control that has just been hidden is not in the filtered order either, and is treated like
    // no control at all.
    const auto at = from ? std::find(order.begin(), order.end(), *from) : order.end();
    if (at == order.end()) return backwards ? order.back() : order.front();
    const auto i = static_cast<std::size_t>(at - order.begin());
    if (!wrap && (backwards ? i == 0 : i + 1 == order.size())) return std::nullopt;
    // Going back adds size - 1 instead of subtracting 1, which would wrap below zero in an
    // unsigned type: from 0 of 5, (0 + 4) % 5 = 4.
    return order[(i + (backwards ? order.size() - 1 : 1)) % order.size()];
}

bool SelectsAllOnTabEntry(ControlId id)
{
    const ControlDescription& spec = Control(id);
    // The result fields alike, the unit count too, so that each can be
    // copied from the keyboard; the minutes box and the contact line keep
    // the numeric box's own selection.
    return spec.kind == ControlKind::LabeledEdit ||
           (spec.kind == ControlKind::NumericEdit && spec.readOnly && spec.role != ControlRole::Contact);
}

std::optional<ControlId> FocusAfterHiding(const FormState& state, ControlId lost)
{
    // Searches the full order, because the lost control has already dropped out of the filtered
    // one and its position would be unknown.
    const std::vector<ControlId>& all = FullTabOrder();
    const auto at = std::find(all.begin(), all.end(), lost);
    if (at == all.end()) return std::nullopt;
    const auto position = static_cast<std::size_t>(at - all.begin());
    // Stops one short of a full round, so the lost control is never offered back.
    for (std::size_t step = 1; step < all.size(); ++step) {
        const ControlId candidate = all[(position + all.size() - step) % all.size()];
        if (CanTakeFocus(state, candidate)) return candidate;
    }
    return std::nullopt;
}

KeyCommand CommandFor(WindowKey key, bool listOpen, bool frontEndOwnsF5)
{
    if (key == WindowKey::Enter && !listOpen) return KeyCommand::Search;
    if (key == WindowKey::F5 && frontEndOwnsF5) return KeyCommand::Search;
    return KeyCommand::None;
}

}  // namespace form

namespace form {

std::optional<int> ListIndexAfterKey(int current, int count, ListKey key)
{
    int next = current;
    switch (key) {
    case ListKey::Down:
        next = current + 1;
        break;
    case ListKey::Up:
        next = current - 1;
        break;
    case ListKey::Home:
        next = 0;
        break;
    case ListKey::End:
        next = count - 1;
        break;
    case ListKey::PageUp:
    case ListKey::PageDown:
        return std::nullopt;  // a closed list has no page
    }
    // One test covers the ends, an empty list (End gives -1) and a key that changes nothing. Up
    // with nothing chosen gives -2 and is refused too.
    if (next < 0 || next >= count || next == current) return std::nullopt;
    return next;
}

int OpenListIndexAfterKey(int highlighted, int count, ListKey key, int rows)
{
    // Must come before the clamp, whose upper bound would be -1, below its lower bound, for an
    // empty list.
    if (count <= 0) return -1;
    int next = highlighted;
    switch (key) {
    case ListKey::Down:
        next = highlighted < 0 ? 0 : highlighted + 1;
        break;
    case ListKey::Up:
        next = highlighted - 1;
        break;
    case ListKey::Home:
        next = 0;
        break;
    case ListKey::End:
        next = count - 1;
        break;
    case ListKey::PageDown:
        // Moves one less than a page, so one item of the old page stays in view: with 10 rows, 3
        // goes to 12, or to 7 in a list of 8.
        next = highlighted + rows - 1;
        break;
    case ListKey::PageUp:
        next = highlighted - (rows - 1);
        break;
    }
    // Also catches Up with nothing highlighted: -2 becomes 0, the first item.
    return std::clamp(next, 0, count - 1);
}

std::string ButtonToolTip(ControlId button, bool frontEndOwnsF5, bool frontEndClosesByAltF4)
{
    // Begins with the name a screen reader gives, and adds only keys that work in this front end.
    std::string tip(Control(button).accessibleName);
    if (button == ControlId::btnSerch) tip += frontEndOwnsF5 ? "（Enter キー、F5 キー）" : "（Enter キー）";
    if (button == ControlId::btnClose && frontEndClosesByAltF4) tip += "（Alt+F4 キー）";
    return tip;
}

}  // namespace form
