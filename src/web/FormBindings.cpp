// The form model for the browser page: the page builds its controls from
// Description(), forwards each user action to a WebForm and draws State().
// Nothing of the window's rules is written in the page.

#include <emscripten/bind.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "Version.h"
#include "form/FormDescription.h"
#include "form/FormFocus.h"
#include "form/FormLayouts.h"
#include "form/FormModel.h"
#include "form/NumericText.h"
#include "web/Json.h"

namespace {

using form::ControlId;
using form::ControlKind;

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

std::string Css(form::ColourId id)
{
    const form::Colour& c = form::ColourOf(id);
    if (c.system) return "CanvasText";
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

void Rect(JsonWriter& j, const form::Rect& r)
{
    j.BeginObject().Key("left").Value(r.left).Key("top").Value(r.top).Key("width").Value(r.width);
    j.Key("height").Value(r.height).EndObject();
}

std::string Description()
{
    JsonWriter j;
    j.BeginObject();
    j.Key("version").Value(IPPATSUMARU_VERSION);
    j.Key("window").BeginObject();
    j.Key("caption").Value(form::Window.caption).Key("clientWidth").Value(form::Window.clientWidth);
    j.Key("frameAllowance").Value(form::Window.FrameAllowance()).Key("background").Value(Css(form::Window.background));
    j.Key("font").Value(static_cast<int>(form::Window.font)).Key("warningOffset").Value(form::WarningOffset);
    j.Key("listItemHeight").Value(form::ListItemHeight);
    j.EndObject();
    j.Key("fonts").BeginObject();
    for (const form::FontStyle& f : form::Fonts()) {
        j.Key(std::to_string(static_cast<int>(f.id))).BeginObject();
        j.Key("faces").BeginArray().Value(f.face);
        for (const std::string_view face : f.fallbacks) j.Value(face);
        j.EndArray();
        j.Key("generic").Value(f.generic == form::GenericFamily::Monospace ? "monospace" : "sans-serif");
        j.Key("pixels").Value(f.pixelHeight).Key("bold").Value(f.bold).Key("colour").Value(Css(f.colour));
        j.EndObject();
    }
    j.EndObject();
    const form::ButtonPictureLook& p = form::ButtonPicture;
    j.Key("buttonPicture").BeginObject().Key("width").Value(p.width).Key("height").Value(p.height);
    j.Key("band")
        .Value(p.bandWidth)
        .Key("textPixels")
        .Value(p.textPixelHeight)
        .Key("font")
        .Value(static_cast<int>(p.textFont));
    j.Key("edge").Value(Css(p.edge)).Key("bandColour").Value(Css(p.band)).Key("text").Value(Css(p.text)).EndObject();
    j.Key("controls").BeginArray();
    for (const form::ControlDescription& c : form::Controls()) {
        j.BeginObject();
        j.Key("name").Value(c.name).Key("kind").Value(KindName(c.kind));
        j.Key("parent");
        if (c.parent) {
            j.Value(form::Control(*c.parent).name);
        } else {
            j.Null();
        }
        j.Key("rect");
        Rect(j, c.rect);
        j.Key("caption").Value(c.caption);
        j.Key("items").BeginArray();
        for (const std::string_view item : c.items) j.Value(item);
        j.EndArray();
        j.Key("font").Value(static_cast<int>(c.font));
        j.Key("background");
        if (c.background) {
            j.Value(Css(*c.background));
        } else {
            j.Null();
        }
        j.Key("tabIndex").Value(c.tabIndex).Key("readOnly").Value(c.readOnly).Key("maxLength").Value(c.maxLength);
        j.Key("alignment")
            .Value(c.alignment == form::Alignment::Right    ? "right"
                   : c.alignment == form::Alignment::Centre ? "center"
                                                            : "left");
        j.Key("wordWrap").Value(c.wordWrap);
        j.Key("border").Value(c.border == form::Border::Sunken ? "sunken"
                              : c.border == form::Border::Flat ? "flat"
                                                               : "none");
        j.Key("editCaption").Value(c.editCaption).Key("editCaptionWidth").Value(c.editCaptionWidth);
        j.Key("editCaptionHeight")
            .Value(c.editCaptionHeight)
            .Key("editCaptionFont")
            .Value(static_cast<int>(c.editCaptionFont));
        j.Key("editCaptionSpacing").Value(form::EditCaptionSpacing);
        j.Key("accessibleName").Value(c.accessibleName);
        j.Key("role").Value(RoleName(c.role));
        j.Key("selectsAllOnTab").Value(form::SelectsAllOnTabEntry(c.id));
        if (c.kind == ControlKind::PictureButton) j.Key("toolTip").Value(form::ButtonToolTip(c.id, false, false));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Text();
}

class WebForm {
public:
    WebForm(std::string thousands, std::string decimal)
        : model_(form::RegionalSeparators{std::move(thousands), std::move(decimal)})
    {
    }

    void FormShow() { model_.FormShow(); }
    void Pick(const std::string& list, int index) { model_.Pick(form::ControlNamed(list), index); }
    void Select(const std::string& list, int index) { model_.Select(form::ControlNamed(list), index); }
    void SetTick(const std::string& tick, bool ticked) { model_.SetTick(form::ControlNamed(tick), ticked); }
    void SetMinutes(const std::string& text) { model_.SetMinutesText(text); }
    void Focus(const std::string& control) { model_.Focus(form::ControlNamed(control)); }
    void Search() { model_.btnSerchClick(); }
    // Where Tab (Shift+Tab: `backwards`) moves the focus; empty when nothing
    // can take it, or at an end of the order when `wrap` is false.
    std::string NextInTabOrder(bool backwards, bool wrap) const
    {
        const auto next = form::NextInTabOrder(model_.State(), model_.State().focus, backwards, wrap);
        return next ? std::string(form::Control(*next).name) : std::string();
    }
    void Acknowledge() { model_.Acknowledge(); }

    std::string State() const
    {
        const form::FormState& s = model_.State();
        JsonWriter j;
        j.BeginObject();
        j.Key("height").Value(s.height);
        j.Key("focus");
        if (s.focus) {
            j.Value(form::Control(*s.focus).name);
        } else {
            j.Null();
        }
        j.Key("warning");
        if (const auto& w = model_.PendingWarning()) {
            j.Value(w->text);
        } else {
            j.Null();
        }
        j.Key("controls").BeginObject();
        for (const form::ControlDescription& c : form::Controls()) {
            j.Key(c.name).BeginObject();
            j.Key("top").Value(s.Place(c.id).top).Key("visible").Value(s.Place(c.id).visible);
            j.Key("seen").Value(form::IsSeen(s, c.id)).Key("focusable").Value(form::CanTakeFocus(s, c.id));
            switch (c.kind) {
            case ControlKind::ChoiceList:
                j.Key("selection").Value(s.Selection(c.id));
                j.Key("items").BeginArray();
                for (const std::string& item : s.Items(c.id)) j.Value(item);
                j.EndArray();
                break;
            case ControlKind::TickBox:
                j.Key("ticked").Value(s.Ticked(c.id));
                break;
            case ControlKind::Label:
            case ControlKind::LabeledEdit:
            case ControlKind::NumericEdit:
                j.Key("text").Value(s.Text(c.id));
                break;
            case ControlKind::Panel:
            case ControlKind::PictureButton:
                break;
            }
            j.EndObject();
        }
        j.EndObject();
        j.Key("tabOrder").BeginArray();
        for (const ControlId id : form::TabOrder(s)) j.Value(form::Control(id).name);
        j.EndArray();
        j.EndObject();
        return j.Text();
    }

private:
    form::FormModel model_;
};

// Typing one character into the minutes box: the new text and selection.
std::string TypeCharacter(const std::string& text, int start, int end, int codePoint, int maxLength, bool control,
                          bool alt)
{
    namespace numeric = form::numeric;
    const numeric::Edit before{text, static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    const numeric::Modifiers modifiers{control, alt};
    const numeric::KeyRole role =
        numeric::RoleOf(static_cast<char32_t>(codePoint), text, before.selectionStart, modifiers);
    const numeric::Edit after =
        role == numeric::KeyRole::Dropped
            ? before
            : numeric::Type(before, static_cast<char32_t>(codePoint), static_cast<std::size_t>(maxLength));
    JsonWriter j;
    j.BeginObject().Key("text").Value(after.text).Key("start").Value(static_cast<int>(after.selectionStart));
    j.Key("end").Value(static_cast<int>(after.selectionEnd));
    j.Key("role").Value(role == numeric::KeyRole::Insert      ? "insert"
                        : role == numeric::KeyRole::Backspace ? "backspace"
                        : role == numeric::KeyRole::LeaveBox  ? "leave"
                        : role == numeric::KeyRole::ForWindow ? "window"
                                                              : "dropped");
    j.EndObject();
    return j.Text();
}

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
    const auto k = ListKeyOf(key);
    if (!k) return -2;
    return form::ListIndexAfterKey(current, count, *k).value_or(-2);
}

// The item an open list highlights after a key, or -2 for a key it does
// not move by.
int OpenListIndexAfterKey(int highlighted, int count, const std::string& key)
{
    const auto k = ListKeyOf(key);
    if (!k) return -2;
    return form::OpenListIndexAfterKey(highlighted, count, *k, form::OpenListRows);
}

bool KeySearches(const std::string& key, bool listOpen)
{
    form::WindowKey k = form::WindowKey::Other;
    if (key == "Enter") k = form::WindowKey::Enter;
    if (key == "F5") k = form::WindowKey::F5;
    if (key == "Escape") k = form::WindowKey::Escape;
    return form::CommandFor(k, listOpen, false) == form::KeyCommand::Search;
}

}  // namespace

EMSCRIPTEN_BINDINGS(ippatsumaru_form)
{
    emscripten::function("description", &Description);
    emscripten::function("typeCharacter", &TypeCharacter);
    emscripten::function("listIndexAfterKey", &ListIndexAfterKey);
    emscripten::function("openListIndexAfterKey", &OpenListIndexAfterKey);
    emscripten::function("keySearches", &KeySearches);
    emscripten::class_<WebForm>("WebForm")
        .constructor<std::string, std::string>()
        .function("formShow", &WebForm::FormShow)
        .function("pick", &WebForm::Pick)
        .function("select", &WebForm::Select)
        .function("setTick", &WebForm::SetTick)
        .function("setMinutes", &WebForm::SetMinutes)
        .function("focus", &WebForm::Focus)
        .function("search", &WebForm::Search)
        .function("nextInTabOrder", &WebForm::NextInTabOrder)
        .function("acknowledge", &WebForm::Acknowledge)
        .function("state", &WebForm::State);
}
