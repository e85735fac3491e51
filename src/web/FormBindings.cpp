// The form model for the browser page: the page builds its controls from
// description(), forwards each user action to a WebForm and draws the
// frame each action answers with: the pictures of the controls that
// changed. Nothing of the window's rules is written in the page. The shape
// of every value that crosses here is declared in web/contract.d.ts.

#include <emscripten/bind.h>

#include <optional>
#include <string>

#include "Version.h"
#include "form/CodeFinder.h"
#include "form/TimeEntry.h"
#include "form/FormDescription.h"
#include "form/FormFocus.h"
#include "form/FormPresenter.h"
#include "form/NumericText.h"
#include "web/Json.h"

namespace {

using form::ControlId;
using form::ControlKind;

// The words here are part of what the page reads, and they don't all follow the enumerators:
// TickBox gives "tick" and LabeledEdit gives "labelledEdit" with a double l. The switch has no
// default, so a compiler that warns about unhandled enumerators can point at a new kind; the empty
// string after it is reached just by a value that matches no case.
const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return "label";
    case ControlKind::Panel:
        return "panel";
    case ControlKind::ChoiceList:
        return "list";
    case ControlKind::TickBox:
        return "tick";
    case ControlKind::PictureButton:
        return "button";
    case ControlKind::LabeledEdit:
        return "labelledEdit";
    case ControlKind::NumericEdit:
        return "numericEdit";
    }
    return "";
}

// Turns a control's role into the word written under "role" in description(). It has the same form
// as KindName: a case for each role, and "" for a value outside them.
const char* RoleName(form::ControlRole role)
{
    switch (role) {
    case form::ControlRole::Plain:
        return "plain";
    case form::ControlRole::Search:
        return "search";
    case form::ControlRole::Close:
        return "close";
    case form::ControlRole::Contact:
        return "contact";
    case form::ControlRole::Minutes:
        return "minutes";
    }
    return "";
}

// Gives a colour in a form CSS accepts. A colour flagged as system becomes the CSS keyword
// CanvasText, so the browser's own text colour applies and the stored red, green and blue are not
// read.
std::string Css(form::ColourId id)
{
    const form::Colour& c = form::PageColourOf(id);
    if (c.system) return "CanvasText";
    // Room for '#', six hex digits and the terminating zero. Red 255, green 128, blue 0 gives
    // "#ff8000"; the two-digit padding keeps a small channel such as 5 as "05", without which the
    // string would be too short to be the same colour.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

// Writes a complete object as one value, so the caller must have written the key, or be inside an
// array, before calling. Picture uses it twice, for a control's own rectangle and for its
// caption's.
void Rect(JsonWriter& j, const form::Rect& r)
{
    j.BeginObject().Key("left").Value(r.left).Key("top").Value(r.top).Key("width").Value(r.width);
    j.Key("height").Value(r.height).EndObject();
}

// Words for the parts inside a box, separate from KindName's words for the form's controls. The
// two sets overlap in "list" and "button", so a word has to be read together with where it was
// found.
const char* PartKindName(form::PartKind kind)
{
    switch (kind) {
    case form::PartKind::Caption:
        return "caption";
    case form::PartKind::Edit:
        return "edit";
    case form::PartKind::Field:
        return "field";
    case form::PartKind::Text:
        return "text";
    case form::PartKind::List:
        return "list";
    case form::PartKind::Choice:
        return "choice";
    case form::PartKind::Progress:
        return "progress";
    case form::PartKind::Report:
        return "report";
    case form::PartKind::Button:
        return "button";
    }
    return "";
}

// Plain leaves the switch by break and shares the final return, so a value outside the enumerators
// also comes out as "plain" here, where the other name functions answer with an empty string.
const char* PartRoleName(form::PartRole role)
{
    switch (role) {
    case form::PartRole::Accept:
        return "accept";
    case form::PartRole::Reject:
        return "reject";
    case form::PartRole::Plain:
        break;
    }
    return "plain";
}

// The page's boxes, the buttons that open them (by their id in the page)
// and those buttons' words.
struct PageBox {
    // The id is what Description passes to form::BoxOf to get the box's description; the two
    // strings beside it are passed on unchanged.
    form::BoxId id;
    // Views, not copies: whatever they point at must live as long as the table. String literals
    // and constants do.
    std::string_view opener, button;
};
// Row order is the order of the "boxes" array in description(). A further row describes a further
// box but gives it no behaviour: OpenBox, BoxNamed and BoxPicture tell just two boxes apart, by
// testing for "finder" and taking anything else as the times box.
constexpr PageBox PageBoxes[] = {
    {form::BoxId::CodeFinder, "find-code", form::finder::FindButton},
    {form::BoxId::TimeEntry, "enter-times", form::times::Button},
};

// Writes one box as an object in the "boxes" array. These are the fixed facts of the box, its
// size, parts and wording; what the parts hold at a given moment comes from WebForm::BoxPicture.
void BoxDescription(JsonWriter& j, const form::BoxDescription& box, std::string_view opener, std::string_view button)
{
    j.BeginObject().Key("name").Value(box.name).Key("title").Value(box.title);
    j.Key("width").Value(box.width).Key("height").Value(box.height);
    j.Key("focus").Value(box.focus).Key("describedBy").Value(box.describedBy);
    j.Key("opener").Value(opener).Key("button").Value(button);
    j.Key("parts").BeginArray();
    // Counted by index because AccessibleNameOf takes the box and a part's position in it, and not
    // the part itself.
    for (std::size_t i = 0; i < box.parts.size(); ++i) {
        const form::BoxPart& part = box.parts[i];
        j.BeginObject().Key("name").Value(part.name).Key("kind").Value(PartKindName(part.kind));
        j.Key("rect");
        Rect(j, part.rect);
        j.Key("text").Value(part.text).Key("role").Value(PartRoleName(part.role)).Key("names").Value(part.names);
        j.Key("maxLength").Value(part.maxLength).Key("numeric").Value(part.numeric);
        j.Key("accessibleName").Value(form::AccessibleNameOf(box, i));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

// Builds the whole fixed description as JSON text. It reads the form's tables and no WebForm, so
// it can be called before one exists, and nothing the user does changes its answer. Keys and
// values must alternate, and each Begin needs its matching End, since the text is written straight
// through in order.
std::string Description()
{
    JsonWriter j;
    j.BeginObject();
    j.Key("version").Value(IPPATSUMARU_VERSION);
    j.Key("window").BeginObject();
    j.Key("caption").Value(form::Window.caption).Key("clientWidth").Value(form::Window.clientWidth);
    j.Key("background").Value(Css(form::Window.background)).Key("font").Value(static_cast<int>(form::Window.font));
    j.Key("warningCaption").Value(form::WarningCaption);
    j.Key("highlight").Value(Css(form::ColourId::Highlight)).Key("highlightText").Value(Css(form::ColourId::HighlightText));
    j.Key("listItemHeight").Value(form::ListItemHeight);
    j.EndObject();
    j.Key("fonts").BeginObject();
    for (const form::FontStyle& f : form::Fonts()) {
        // JSON keys are strings, so the font's number is turned into one. Controls, the window and
        // the button picture refer to fonts by the plain number: a control with font 2 is looked
        // up under the key "2".
        j.Key(std::to_string(static_cast<int>(f.id))).BeginObject();
        // The main face is written first and the fallbacks after it, so the array is in order of
        // preference. The generic family is kept apart under its own key.
        j.Key("faces").BeginArray().Value(f.face);
        for (const std::string_view face : f.fallbacks) j.Value(face);
        j.EndArray();
        // Two outcomes only: a generic family other than Monospace is written as "sans-serif".
        j.Key("generic").Value(f.generic == form::GenericFamily::Monospace ? "monospace" : "sans-serif");
        j.Key("pixels").Value(f.pixelHeight).Key("bold").Value(f.bold).Key("colour").Value(Css(f.colour));
        j.EndObject();
    }
    j.EndObject();
    const form::ButtonPictureLook& p = form::ButtonPicture;
    j.Key("buttonPicture").BeginObject().Key("width").Value(p.width).Key("height").Value(p.height);
    j.Key("textPixels").Value(p.textPixelHeight).Key("font").Value(static_cast<int>(p.textFont));
    j.Key("edge").Value(Css(p.edge)).Key("text").Value(Css(p.text)).EndObject();
    j.Key("controls").BeginArray();
    for (const form::ControlDescription& c : form::Controls()) {
        j.BeginObject();
        j.Key("name").Value(c.name).Key("kind").Value(KindName(c.kind));
        j.Key("parent");
        // A parent is given by its name, the same key the "controls" entries carry, so the page
        // can link them. A control without a parent gets an explicit null, and the key is present
        // either way.
        if (c.parent) {
            j.Value(form::Control(*c.parent).name);
        } else {
            j.Null();
        }
        j.Key("font").Value(static_cast<int>(c.font));
        j.Key("background");
        if (c.background) {
            j.Value(Css(*c.background));
        } else {
            j.Null();
        }
        // A tab index alone is not enough: a panel with tab index 3 is still reported as not
        // taking focus. A negative index rules out the other kinds.
        j.Key("takesFocus").Value(c.tabIndex >= 0 && c.kind != ControlKind::Panel);
        j.Key("readOnly").Value(c.readOnly).Key("maxLength").Value(c.maxLength);
        // CSS spellings, hence "center" for Centre. Anything that is neither Right nor Centre
        // falls through to "left".
        j.Key("alignment")
            .Value(c.alignment == form::Alignment::Right    ? "right"
                   : c.alignment == form::Alignment::Centre ? "center"
                                                            : "left");
        j.Key("wordWrap").Value(c.wordWrap);
        j.Key("border").Value(c.border == form::Border::Sunken ? "sunken"
                              : c.border == form::Border::Flat ? "flat"
                                                               : "none");
        j.Key("editCaption").Value(c.editCaption).Key("editCaptionFont").Value(static_cast<int>(c.editCaptionFont));
        j.Key("accessibleName").Value(c.accessibleName);
        j.Key("role").Value(RoleName(c.role));
        // The tool tip given here is the one for both flags false, and is fixed in the
        // description. Controls other than picture buttons get an empty string, so the key is
        // always there.
        j.Key("toolTip").Value(c.kind == ControlKind::PictureButton ? form::ButtonToolTip(c.id, false, false) : "");
        j.EndObject();
    }
    j.EndArray();
    // The boxes the page opens: each its description, the button that
    // opens it and that button's words.
    j.Key("boxes").BeginArray();
    for (const auto& [id, opener, button] : PageBoxes) BoxDescription(j, form::BoxOf(id), opener, button);
    j.EndArray();
    j.Key("copyButton").Value(form::finder::CopyButton);
    j.EndObject();
    return j.Text();
}

// Writes one control's changing state, always in full, even if a single field differs from the
// last frame. The picture holds an id and not a name, so the description is looked up for the name
// and for the kind, which decides the optional keys below.
void Picture(JsonWriter& j, const form::ControlPicture& p)
{
    const form::ControlDescription& c = form::Control(p.id);
    j.BeginObject();
    j.Key("name").Value(c.name);
    j.Key("rect");
    Rect(j, p.rect);
    j.Key("shown").Value(p.shown).Key("seen").Value(p.seen).Key("tabStop").Value(p.tabStop);
    j.Key("tabEntry").Value(p.tabEntry);
    j.Key("layer").Value(p.layer).Key("text").Value(p.text).Key("selectsAllOnTab").Value(p.selectsAllOnTab);
    // For other kinds "items" and "selection" are left out altogether, not written as null; the
    // same goes for "ticked" and "caption" below.
    if (c.kind == ControlKind::ChoiceList) {
        j.Key("items").BeginArray();
        for (const std::string& item : p.items) j.Value(item);
        j.EndArray();
        j.Key("selection").Value(p.selection);
    }
    if (c.kind == ControlKind::TickBox) j.Key("ticked").Value(p.ticked);
    if (p.caption) {
        j.Key("caption");
        Rect(j, *p.caption);
    }
    j.EndObject();
}

// The page's side of the presenter: each action answers with a frame, what
// changed since the page last drew. A warning waits in the frame; the page
// shows its own dialog and says when it is closed.
class WebForm : private form::FormView {
public:
    // The initialiser for finder_ reads the separators back from presenter_'s model, so presenter_
    // has to be built first. Members are built in the order they are declared, not the order
    // listed here, so the declarations at the end of the class must keep presenter_ ahead of
    // finder_.
    WebForm(std::string thousands, std::string decimal)
        : presenter_(*this, form::RegionalSeparators{std::move(thousands), std::move(decimal)})
        , finder_(presenter_.Model().Separators())
    {
    }

    // A box of the page's: opened afresh, a text typed into a part, an
    // item picked, a part pressed. Each answers with what the box shows now.
    std::string OpenBox(const std::string& name)
    {
        // Assigning a new box drops whatever was typed or picked in the previous one. A name other
        // than "finder" opens the times box.
        if (name == FinderName) {
            finder_ = form::FinderBox(presenter_.Model().Separators());
        } else {
            // The times box starts from the form's present choices, so it has to be built at each
            // opening; one kept from earlier would show the choices as they were then.
            times_ = form::TimesBox(presenter_.Model().State().choices, presenter_.Model().Separators());
        }
        return BoxPicture(name);
    }
    // The part number must not be negative: the cast to an unsigned type would turn -1 into a huge
    // index. The answer is the box's full picture, not a list of changes as Frame gives, so the
    // page needs no memory of what the box showed before.
    std::string BoxTyped(const std::string& name, int part, const std::string& text)
    {
        BoxNamed(name).Typed(static_cast<std::size_t>(part), text);
        return BoxPicture(name);
    }
    std::string BoxPicked(const std::string& name, int part, int index)
    {
        BoxNamed(name).Picked(static_cast<std::size_t>(part), index);
        return BoxPicture(name);
    }
    // What a press did: the box stays (with what it shows), closes with
    // nothing, or closes with its choices, which fill the form and search
    // (with the frame that draws).
    std::string BoxPressed(const std::string& name, int part)
    {
        JsonWriter j;
        j.BeginObject();
        // Pressed is called once and its answer decides everything after. Chosen is read only in
        // the Accept case, where it is dereferenced without a test, so a box that answers Accept
        // must have a choice to give.
        switch (BoxNamed(name).Pressed(static_cast<std::size_t>(part))) {
        case form::BoxAnswer::Accept:
            presenter_.Fill(*BoxNamed(name).Chosen());
            // Frame comes after Fill so that it reports what the fill changed. It returns finished
            // JSON, so it goes in with Raw as a nested object; Value would put it in as a quoted
            // string.
            j.Key("answer").Value("accept").Key("frame").Raw(Frame());
            break;
        case form::BoxAnswer::Close:
            j.Key("answer").Value("close");
            break;
        default:
            j.Key("answer").Value("stay").Key("picture").Raw(BoxPicture(name));
            break;
        }
        j.EndObject();
        return j.Text();
    }

    // The same for each box by its parts.
    std::string OpenFinder() { return OpenBox(FinderName); }
    // This and the calls below fix the box name and the part number, so the page can work a box
    // without knowing how its parts are numbered. They run through the same code as the general
    // calls.
    std::string FinderText(const std::string& text) { return BoxTyped(FinderName, form::finder::part::Code, text); }
    std::string FinderSelect(int index) { return BoxPicked(FinderName, form::finder::part::Choices, index); }
    // The set chosen fills the form and searches: the frame; "" when the
    // box has nothing to fill with and stays open.
    std::string FinderAccept() { return Accepted(FinderName, form::finder::part::Ok); }
    std::string OpenTimes() { return OpenBox(TimesName); }
    // One entry point for both time fields: `start` true types into the Start part, false into the
    // End part.
    std::string TimesText(bool start, const std::string& text)
    {
        return BoxTyped(TimesName, start ? form::times::part::Start : form::times::part::End, text);
    }
    std::string TimesAccept() { return Accepted(TimesName, form::times::part::Ok); }

    // The result as one spreadsheet line; "" before a search found anything.
    std::string ResultLine() { return form::ResultLine(presenter_.Picture()); }
    // Like its neighbours, this reads the presenter's picture and leaves drawn_ alone, so calling
    // it between actions does not use up changes the next frame should carry.
    std::string CopiedAnnouncement() { return form::CopiedAnnouncement(presenter_.Picture()); }
    // Whether a result is shown, and why its line is not given ("" when it is).
    bool ShowsResult() { return form::ShowsResult(presenter_.Picture()); }
    std::string ResultLineRefusal() { return form::ResultLineRefusal(presenter_.Picture()); }

    // The constructor does not start the presenter; this call does. If it is the first call to
    // produce a frame, drawn_ is still empty and the frame carries the height, the focus and every
    // control in the picture.
    std::string Start()
    {
        presenter_.Start();
        return Frame();
    }
    // The pattern for the actions below: turn the page's name into an id, let the presenter act,
    // then build the frame. Frame must come last, as it compares the state left by the action with
    // what was drawn before.
    std::string Pick(const std::string& list, int index)
    {
        presenter_.Pick(form::ControlNamed(list), index);
        return Frame();
    }
    std::string SetTick(const std::string& tick, bool ticked)
    {
        presenter_.SetTick(form::ControlNamed(tick), ticked);
        return Frame();
    }
    std::string SetText(const std::string& edit, const std::string& text)
    {
        presenter_.SetText(form::ControlNamed(edit), text);
        return Frame();
    }
    std::string Focus(const std::string& control)
    {
        presenter_.Focus(form::ControlNamed(control));
        return Frame();
    }
    std::string Search()
    {
        presenter_.Search();
        return Frame();
    }
    // Tab (Shift+Tab: `backwards`): the control the focus went to; none at
    // an end of the form, where the page lets the browser take it on.
    std::string Tab(bool backwards)
    {
        const auto to = presenter_.Tab(backwards, false);
        // Adds "tabbed" to an ordinary frame. The key is written on every Tab, as null when focus
        // went nowhere, which the "focus" key cannot tell because it is left out whenever the
        // focus is unchanged. Capturing by reference is sound since Frame calls the lambda before
        // it returns.
        return Frame([&](JsonWriter& j) {
            j.Key("tabbed");
            if (to) {
                j.Value(form::Control(*to).name);
            } else {
                j.Null();
            }
        });
    }
    // A key no control took ("Enter", "F5", "Escape", ...); the browser
    // keeps F5.
    std::string Key(const std::string& key, bool listOpen)
    {
        // Keys other than the three named stay Other and are still handed to the presenter, which
        // decides what to do with them.
        form::WindowKey k = form::WindowKey::Other;
        if (key == "Enter") k = form::WindowKey::Enter;
        if (key == "F5") k = form::WindowKey::F5;
        if (key == "Escape") k = form::WindowKey::Escape;
        const bool searched = presenter_.Key(k, listOpen, false);
        return Frame([&](JsonWriter& j) { j.Key("searched").Value(searched); });
    }
    // Frame repeats the warning for as long as the picture holds one, so the page must report the
    // closing here for the presenter to move on.
    std::string WarningClosed()
    {
        presenter_.WarningClosed();
        return Frame();
    }
    // Everything, as if the page had drawn nothing yet.
    std::string Whole()
    {
        // Forgets only the record of what was drawn. The form's state is untouched, and an
        // announcement still waiting goes out with this frame as usual.
        drawn_.reset();
        return Frame();
    }

private:
    // Nothing is pushed to the page. Frame fetches the picture itself after each action, so
    // several calls to Draw within one action still end in a single frame.
    void Draw(const form::FormPicture&) override {}
    bool ShowWarning(const std::string&) override { return false; }
    // Kept until the next frame takes it. There is room for one text, so a second announcement
    // before that frame replaces the first.
    void Announce(const std::string& text) override { announcement_ = text; }

    // Builds the answer to an action by comparing the presenter's picture with drawn_. `more` lets
    // a caller add keys of its own. The default type is needed because a default argument takes no
    // part in template deduction; the empty lambda captures nothing and so converts to the
    // function pointer.
    template <typename More = void (*)(JsonWriter&)>
    std::string Frame(const More& more = [](JsonWriter&) {})
    {
        const form::FormPicture& now = presenter_.Picture();
        JsonWriter j;
        j.BeginObject();
        // Both heights are sent together, and it is `height` alone that is compared.
        if (!drawn_ || drawn_->height != now.height) {
            j.Key("height").Value(now.height).Key("clientHeight").Value(now.clientHeight);
        }
        // A missing "focus" means unchanged, while null means that no control has it. The page has
        // to tell these two apart.
        if (!drawn_ || drawn_->focus != now.focus) {
            j.Key("focus");
            if (now.focus) {
                j.Value(form::Control(*now.focus).name);
            } else {
                j.Null();
            }
        }
        j.Key("warning");
        if (now.warning) {
            j.Value(*now.warning);
        } else {
            j.Null();
        }
        // Sent once and then cleared; otherwise each later frame would announce the same text
        // again.
        if (announcement_) {
            j.Key("announcement").Value(*announcement_);
            announcement_.reset();
        }
        // Runs while the frame's object is open, so it must write whole key and value pairs and
        // close whatever it opens.
        more(j);
        j.Key("controls").BeginArray();
        for (const form::ControlPicture& p : now.controls) {
            // The earlier picture is looked up by the control's id, not by position. If an action
            // changes one tick box and nothing else, the array holds that one control; if nothing
            // changed it is written empty.
            if (!drawn_ || (*drawn_)[p.id] != p) Picture(j, p);
        }
        j.EndArray();
        j.EndObject();
        // Must follow the comparisons above. Copied any earlier, the old and new pictures would be
        // equal and no change would be sent.
        drawn_ = now;
        return j.Text();
    }

    // These are also the words the page passes as `name`, so changing one means changing the
    // page's calls too.
    static constexpr const char* FinderName = "finder";
    static constexpr const char* TimesName = "times";

    form::ChoiceBox& BoxNamed(const std::string& name)
    {
        if (name == FinderName) return finder_;
        return times_;
    }

    // Presses the OK part for finderAccept and timesAccept. Any answer but Accept, Close included,
    // comes back as an empty string. On Accept the result is the bare frame, where BoxPressed
    // wraps it in an object with an "answer" key.
    std::string Accepted(const char* name, std::size_t ok)
    {
        if (BoxNamed(name).Pressed(ok) != form::BoxAnswer::Accept) return "";
        presenter_.Fill(*BoxNamed(name).Chosen());
        return Frame();
    }

    // What a box shows now: its model's own picture, and each part's state.
    std::string BoxPicture(const std::string& name) const
    {
        JsonWriter j;
        j.BeginObject();
        // The keys up to "canAccept" depend on the box; "spoken" and "parts" after them have the
        // same shape for both, because they come from the state the two boxes share.
        if (name == FinderName) {
            const form::FinderPicture p = finder_.Finder().Picture();
            j.Key("code").Value(p.code).Key("name").Value(p.name).Key("units").Value(p.units);
            j.Key("choices").BeginArray();
            for (const std::string& c : p.choices) j.Value(c);
            j.EndArray();
            j.Key("selection").Value(p.selection).Key("message").Value(p.message).Key("canAccept").Value(p.canAccept);
        } else {
            const form::TimePicture p = times_.Entry().Picture();
            j.Key("start").Value(p.start).Key("end").Value(p.end).Key("forms").Value(p.forms);
            j.Key("minutes").Value(p.minutes).Key("bandCaption").Value(p.bandCaption).Key("band").Value(p.band);
            j.Key("addition").Value(p.addition).Key("message").Value(p.message).Key("canAccept").Value(p.canAccept);
        }
        const form::BoxState state = name == FinderName ? finder_.State() : times_.State();
        j.Key("spoken").Value(state.spoken);
        j.Key("parts").BeginArray();
        for (const form::PartState& part : state.parts) {
            j.BeginObject().Key("text").Value(part.text);
            j.Key("items").BeginArray();
            for (const std::string& item : part.items) j.Value(item);
            j.EndArray();
            j.Key("selection").Value(part.selection).Key("enabled").Value(part.enabled);
            j.Key("accessibleName").Value(part.accessibleName).EndObject();
        }
        j.EndArray();
        j.EndObject();
        return j.Text();
    }

    // Declared ahead of finder_, whose construction reads from it.
    form::FormPresenter presenter_;
    form::FinderBox finder_;
    // Built with empty conditions just to have a value; OpenBox replaces it with one made from the
    // form's choices, so the times box must be opened before its calls mean anything.
    form::TimesBox times_{TSearchConditions{}};
    std::optional<form::FormPicture> drawn_;  // what the page has drawn
    std::optional<std::string> announcement_;  // a search's, not yet sent
};

// The minutes box's text and selection, as fields of the object being written.
void WriteEdit(JsonWriter& j, const form::numeric::Edit& edit)
{
    // Writes keys only and opens no object, so AnswerKey can put "action" in front of them. A
    // caret without a selection has equal start and end.
    j.Key("text").Value(edit.text).Key("start").Value(static_cast<int>(edit.selectionStart));
    j.Key("end").Value(static_cast<int>(edit.selectionEnd));
}

// What a key does in the minutes box, from the box's rules: the action and
// the text and selection it leaves.
std::string AnswerKey(const std::string& text, int start, int end, int codePoint, int maxLength, bool control, bool alt)
{
    namespace numeric = form::numeric;
    // Keeps no state between calls: the page passes the text, selection and limit each time and
    // gets back what they become. Start, end and maxLength must not be negative, since they are
    // cast to unsigned types.
    const numeric::KeyAnswer answer =
        numeric::AnswerKey({text, static_cast<std::size_t>(start), static_cast<std::size_t>(end)},
                           {static_cast<char32_t>(codePoint), {control, alt}}, static_cast<std::size_t>(maxLength));
    // The starting word covers the Dropped case, which just breaks. Text and selection are written
    // for every action, so the page can read them without looking at the action first.
    const char* action = "dropped";
    switch (answer.action) {
    case numeric::KeyAction::Replace: action = "replace"; break;
    case numeric::KeyAction::BoxOwn: action = "boxOwn"; break;
    case numeric::KeyAction::ForWindow: action = "forWindow"; break;
    case numeric::KeyAction::Copy: action = "copy"; break;
    case numeric::KeyAction::Dropped: break;
    }
    JsonWriter j;
    j.BeginObject().Key("action").Value(action);
    WriteEdit(j, answer.after);
    j.EndObject();
    return j.Text();
}

// What an input method committed into the minutes box.
std::string TypeCommitted(const std::string& text, int start, int end, const std::string& committed, int maxLength)
{
    // Takes the committed text as one string, where AnswerKey takes a single code point. There is
    // no action to report, so the answer holds just the text and selection.
    const form::numeric::Edit after = form::numeric::TypeCommitted(
        {text, static_cast<std::size_t>(start), static_cast<std::size_t>(end)}, committed,
        static_cast<std::size_t>(maxLength));
    JsonWriter j;
    j.BeginObject();
    WriteEdit(j, after);
    j.EndObject();
    return j.Text();
}

// The strings are the browser's own names for keys, as in KeyboardEvent.key, and must match
// exactly. Any other key gives no value, which both callers turn into -2.
std::optional<form::ListKey> ListKeyOf(const std::string& key)
{
    if (key == "ArrowDown") return form::ListKey::Down;
    if (key == "ArrowUp") return form::ListKey::Up;
    if (key == "Home") return form::ListKey::Home;
    if (key == "End") return form::ListKey::End;
    if (key == "PageUp") return form::ListKey::PageUp;
    if (key == "PageDown") return form::ListKey::PageDown;
    return std::nullopt;
}

// The item a closed list moves to for a key, or -2 when it stays.
int ListIndexAfterKey(int current, int count, const std::string& key)
{
    // -2 comes about in two ways: the key is not a list key, or it is one but the form's rule
    // gives no new index. The page gets the same number for both.
    const auto k = ListKeyOf(key);
    if (!k) return -2;
    return form::ListIndexAfterKey(current, count, *k).value_or(-2);
}

// The item an open list highlights after a key, or -2 for a key it does
// not move by.
int OpenListIndexAfterKey(int highlighted, int count, const std::string& key)
{
    // Here -2 is added for an unknown key alone; for a known one the rule's index is passed on as
    // it is. The row count comes from the form's constant, so the page doesn't supply it.
    const auto k = ListKeyOf(key);
    if (!k) return -2;
    return form::OpenListIndexAfterKey(highlighted, count, *k, form::OpenListRows);
}

// Where the warning dialog goes: beside the centre of the window's frame
// around the form's client area, inside the viewport.
std::string WarningTopLeft(int left, int top, int width, int height, int viewportWidth, int viewportHeight,
                           int dialogWidth, int dialogHeight)
{
    // The viewport is given as a rectangle starting at 0,0, so left and top must be measured from
    // the viewport's corner, not the document's; the x and y returned are in the same coordinates.
    const form::Point at = form::WarningTopLeft(form::OuterFrameOf({left, top, width, height}),
                                                {0, 0, viewportWidth, viewportHeight}, dialogWidth, dialogHeight, 96,
                                                true);
    JsonWriter j;
    j.BeginObject().Key("x").Value(at.x).Key("y").Value(at.y).EndObject();
    return j.Text();
}

}  // namespace

// Registers the names below when the module loads. The block's own name must be unique among the
// bindings linked into one module.
EMSCRIPTEN_BINDINGS(ippatsumaru_form)
{
    // The quoted names are what the page calls. Renaming a C++ function leaves the page working;
    // changing a string breaks its callers. These six need no WebForm.
    emscripten::function("description", &Description);
    emscripten::function("answerKey", &AnswerKey);
    emscripten::function("typeCommitted", &TypeCommitted);
    emscripten::function("listIndexAfterKey", &ListIndexAfterKey);
    emscripten::function("openListIndexAfterKey", &OpenListIndexAfterKey);
    emscripten::function("warningTopLeft", &WarningTopLeft);
    // Each `new WebForm(thousands, decimal)` in the page makes a C++ object with its own
    // presenter, boxes and record of what was drawn. Embind objects live until the page calls
    // delete() on them, so dropping the JavaScript handle is not a dependable way to free one.
    emscripten::class_<WebForm>("WebForm")
        .constructor<std::string, std::string>()
        .function("start", &WebForm::Start)
        .function("pick", &WebForm::Pick)
        .function("setTick", &WebForm::SetTick)
        .function("setText", &WebForm::SetText)
        .function("focus", &WebForm::Focus)
        .function("search", &WebForm::Search)
        .function("tab", &WebForm::Tab)
        .function("key", &WebForm::Key)
        .function("warningClosed", &WebForm::WarningClosed)
        .function("whole", &WebForm::Whole)
        .function("openBox", &WebForm::OpenBox)
        .function("boxTyped", &WebForm::BoxTyped)
        .function("boxPicked", &WebForm::BoxPicked)
        .function("boxPressed", &WebForm::BoxPressed)
        .function("openFinder", &WebForm::OpenFinder)
        .function("finderText", &WebForm::FinderText)
        .function("finderSelect", &WebForm::FinderSelect)
        .function("finderAccept", &WebForm::FinderAccept)
        .function("openTimes", &WebForm::OpenTimes)
        .function("timesText", &WebForm::TimesText)
        .function("timesAccept", &WebForm::TimesAccept)
        .function("resultLine", &WebForm::ResultLine)
        .function("showsResult", &WebForm::ShowsResult)
        .function("copiedAnnouncement", &WebForm::CopiedAnnouncement)
        .function("resultLineRefusal", &WebForm::ResultLineRefusal);
}
