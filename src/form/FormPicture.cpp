/*
 * Combines the model's state with the fixed description of the controls into one plain value that
 * a view can draw and compare. PictureOf is the one function here that reads the model. The spoken
 * texts and the copied line are made from a finished picture, so they agree with what is drawn.
 * The rest is integer arithmetic on rectangles that places the window and its warning dialog.
 */
#include "form/FormPicture.h"

#include <algorithm>

#include "form/FormFocus.h"

namespace form {

namespace {

// Back to front among the parent's controls: those drawn behind first, each
// group in the order of creation (a later control stands in front).
int LayerOf(ControlId id)
{
    const ControlDescription& spec = Control(id);
    int layer = 0;
    // Two passes over the siblings, counting until `id` turns up. With label A, edit B and label C
    // created in that order and labels drawn behind, A gets 0, C gets 1 and B gets 2.
    for (const bool behind : {true, false}) {
        for (const ControlDescription& other : Controls()) {
            if (other.parent != spec.parent || DrawnBehind(other.id) != behind) continue;
            if (other.id == id) return layer;
            ++layer;
        }
    }
    return layer;
}

}  // namespace

FormPicture PictureOf(const FormModel& model)
{
    const FormState& state = model.State();
    FormPicture picture;
    picture.height = state.height;
    picture.clientHeight = state.height - Window.FrameAllowance();
    picture.focus = state.focus;
    if (const auto& warning = model.PendingWarning()) picture.warning = warning->text;
    // False before the first result, when `resultsFor` is empty, and as soon as any choice differs
    // from those searched with.
    picture.resultsCurrent = state.resultsFor && *state.resultsFor == state.choices;
    const std::vector<ControlId> order = TabOrder(state);
    for (const ControlDescription& spec : Controls()) {
        ControlPicture& p = picture.controls[Index(spec.id)];
        p.id = spec.id;
        p.rect = spec.rect;
        p.rect.top = state.Place(spec.id).top;
        p.shown = state.Place(spec.id).visible;
        p.seen = IsSeen(state, spec.id);
        p.tabStop = CanTakeFocus(state, spec.id);
        // When a single control can take the focus it is both front and back, so it is the entry
        // from either side.
        p.tabEntry = !order.empty() && (order.front() == spec.id || order.back() == spec.id);
        p.focused = state.focus == spec.id;
        p.layer = LayerOf(spec.id);
        p.drawnBehind = DrawnBehind(spec.id);
        p.readOnly = spec.readOnly;
        p.selectsAllOnTab = SelectsAllOnTabEntry(spec.id);
        switch (spec.kind) {
        case ControlKind::ChoiceList:
            p.items = state.Items(spec.id);
            p.selection = state.Selection(spec.id);
            // With -1 the text stays empty. The index is not checked here: it relies on FormModel,
            // which bounds it in Select and resets it when the total-time items change.
            if (p.selection >= 0) p.text = p.items[static_cast<std::size_t>(p.selection)];
            break;
        case ControlKind::TickBox:
            p.ticked = state.Ticked(spec.id);
            p.text = spec.caption;
            break;
        case ControlKind::Label:
        case ControlKind::LabeledEdit:
        case ControlKind::NumericEdit:
            p.text = state.Text(spec.id);
            break;
        case ControlKind::Panel:
        case ControlKind::PictureButton:
            p.text = spec.caption;
            break;
        }
        p.readerName = spec.kind == ControlKind::Label ? p.text : std::string(spec.accessibleName);
        const bool valued = spec.kind == ControlKind::ChoiceList || spec.kind == ControlKind::LabeledEdit ||
                            spec.kind == ControlKind::NumericEdit;
        if (valued) p.readerValue = p.text;
        p.labelledBy = LabelledBy(spec.id);
        if (spec.kind == ControlKind::LabeledEdit) {
            // The caption sits above the box. With a box top of 60, a spacing of 3 and a caption
            // height of 13, its top is 60 - 3 - 13 = 44.
            p.caption = Rect{p.rect.left, p.rect.top - EditCaptionSpacing - spec.editCaptionHeight,
                             spec.editCaptionWidth, spec.editCaptionHeight};
        }
    }
    return picture;
}

std::string SearchAnnouncement(const FormPicture& picture)
{
    const std::string& code = picture[ControlId::txtCode].text;
    const std::string& name = picture[ControlId::txtName].text;
    // The name decides whether there is a result. The code may be empty even then, and is spoken
    // as "（なし）".
    if (name.empty()) return {};
    return "検索結果：サービスコード " + (code.empty() ? std::string("（なし）") : code) + "、サービス名称 " + name +
           "、単位数 " + picture[ControlId::txtTanka].text;
}

std::string CopiedAnnouncement(const FormPicture& picture)
{
    return "コピーしました：サービスコード " + picture[ControlId::txtCode].text + "、サービス名称 " +
           picture[ControlId::txtName].text + "、単位数 " + picture[ControlId::txtTanka].text;
}

bool ShowsResult(const FormPicture& picture) { return !picture[ControlId::txtName].text.empty(); }

// Tests the same two conditions as ResultLine, so an empty answer means that the line is
// available.
std::string ResultLineRefusal(const FormPicture& picture)
{
    if (!ShowsResult(picture)) return std::string(result_words::NothingYet);
    return picture.resultsCurrent ? std::string() : std::string(result_words::Stale);
}

std::string ResultLine(const FormPicture& picture)
{
    const std::string& name = picture[ControlId::txtName].text;
    if (name.empty() || !picture.resultsCurrent) return {};
    std::string units;
    for (const char c : picture[ControlId::txtTanka].text)
        if (c >= '0' && c <= '9') units += c;  // whatever separator the user's settings group by
    return picture[ControlId::txtCode].text + '\t' + name + '\t' + units;
}

Rect OuterFrameOf(const Rect& client)
{
    const int frame = Window.frameWidth;
    const int above = Window.titleBarHeight + frame;
    // With a frame of 3 and a title bar of 23, a 400 by 300 client at (100, 100) gives left 97,
    // top 74, width 406 and height 300 + 26 + 3 = 329.
    return {client.left - frame, client.top - above, client.width + 2 * frame, client.height + above + frame};
}

Point WarningTopLeft(const Rect& frame, const Rect& screen, int dialogWidth, int dialogHeight, int dpi,
                     bool keepInside)
{
    // Adding 48, half of 96, turns the truncating division into rounding: an offset of 35 at 120
    // DPI is 43.75 and gives 44.
    const int offset = (WarningOffset * dpi + 48) / 96;  // to the nearest pixel
    const Point wanted{frame.left + frame.width / 2 - offset, frame.top + frame.height / 2 - offset};
    const Point centred{screen.left + (screen.width - dialogWidth) / 2, screen.top + (screen.height - dialogHeight) / 2};
    // Each axis is settled alone, so one may be centred while the other keeps its wanted place.
    // With `keepInside`, a wanted 900 for a size of 300 on a screen from 0 to 1000 would end at
    // 1200, so it becomes the centred 350.
    const auto axis = [keepInside](int want, int centre, int start, int length, int size) {
        if (want < 0) return centre;
        if (keepInside && (want < start || want + size > start + length)) return centre;
        return want;
    };
    return {axis(wanted.x, centred.x, screen.left, screen.width, dialogWidth),
            axis(wanted.y, centred.y, screen.top, screen.height, dialogHeight)};
}

int TopInside(int top, int height, int areaTop, int areaHeight)
{
    if (top + height > areaTop + areaHeight) top = areaTop + areaHeight - height;
    // This clamp comes last so that the top edge wins. In an area from 0 to 800, a window at 500
    // with height 400 moves to 400; with height 900 it would land at -100 and is held at 0.
    return std::max(top, areaTop);
}

Point CentredIn(const Rect& area, int width, int height)
{
    // A window larger than the area sticks out on both sides: width 1000 in an area of 800 starts
    // 100 before its left edge.
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2};
}

}  // namespace form
