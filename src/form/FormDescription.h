#pragma once

// The main window as data: every control with its place, texts, items,
// font and colours, the font table and the colour table. Front ends build
// their controls from this table and restate none of it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace form {

// The controls in their order of creation: where two overlap, the later one
// stands in front (labels and picture buttons are drawn behind every other
// control of their parent).
enum class ControlId {
    Label1,
    Label2,
    Label3,
    Label6,
    btnSerch,
    btnClose,
    Label7,
    Label8,
    cmbSeikatu,
    Panel1,
    Panel2,
    Label9,
    txtCode,
    txtName,
    txtTanka,
    cmbService,
    cmbShintai,
    Panel3,
    Label4,
    Label5,
    chk3kyuu,
    chk2ninn,
    cmbTimeKasan,
    cmbJigyouKasan,
    chkSeikatu,
    cmbServiceTime,
    txtmail,
    Edit1,
};
inline constexpr std::size_t ControlCount = static_cast<std::size_t>(ControlId::Edit1) + 1;
inline constexpr std::size_t Index(ControlId id) { return static_cast<std::size_t>(id); }

enum class ControlKind {
    Label,          // text sized to its box, on the parent's background
    Panel,          // a plain coloured area holding other controls
    ChoiceList,     // a drop-down list the user picks from and cannot type into
    TickBox,        // a check box, its box left of the caption
    PictureButton,  // a raised button showing a picture, no caption
    LabeledEdit,    // a one-line edit box with its own caption above it
    NumericEdit,    // the numeric edit box
};

// What a control is for, where a front end must treat it apart from the
// others of its kind: a view asks this, never the control's name.
enum class ControlRole {
    Plain,
    Search,   // the button that searches (also Enter, and F5 where the front end owns it)
    Close,    // the button that closes the window
    Contact,  // the footer's fixed contact line: selectable, never rewritten
    Minutes,  // the box the user types the body-care minutes into
};

enum class ColourId {
    WindowBackground,
    StripFrame,
    Strip,
    ResultField,
    ListBackground,
    ResultText,
    PlainText,  // the system's window text colour
    White,
    CloseButtonFace,
    Highlight,      // selection: a focused list's chosen item
    HighlightText,  // text on it
};

struct Colour {
    std::uint8_t red, green, blue;
    bool system;  // follows the system's text colour; the values are a stand-in
};

enum class FontId { Window = 1, Caption, SmallCaption, List, Unit, StripCaption, Result, Minutes };

enum class GenericFamily { SansSerif, Monospace };

struct FontStyle {
    FontId id;
    std::string_view face;                        // as the window names it
    std::span<const std::string_view> fallbacks;  // in order of preference
    GenericFamily generic;
    int pixelHeight;  // character height
    bool bold;
    bool fixedPitch;
    ColourId colour;
};

enum class Alignment { Left, Right, Centre };

enum class Border { None, Sunken, Flat };

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

struct ControlDescription {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    std::optional<ControlId> parent;  // none: the window's client area
    Rect rect;
    std::string_view caption;  // shown text; for a picture button the picture's text
    std::span<const std::string_view> items;
    FontId font;
    std::optional<ColourId> background;  // none: the parent's
    int tabIndex;                        // within the parent; -1 takes no focus
    bool visibleAtStart;
    bool readOnly;
    int maxLength;  // 0: no limit
    Alignment alignment;
    bool wordWrap;
    Border border;
    bool inputMethodOff;
    // A labelled edit box's caption: its size and font; it stands 3 pixels
    // above the box, left edges aligned.
    std::string_view editCaption;
    int editCaptionWidth, editCaptionHeight;
    FontId editCaptionFont;
    // What a screen reader says for it: the caption beside it.
    std::string_view accessibleName;
    ControlRole role = ControlRole::Plain;
};

inline constexpr int EditCaptionSpacing = 3;

// A choice list's items, closed and open, are this many pixels high.
inline constexpr int ListItemHeight = 18;

// A closed choice list with the keyboard focus shows its chosen item in
// the selection colours, or a dotted focus frame when nothing is chosen,
// as the Windows list it follows does.
struct FocusedListLook {
    ColourId background, text;
};
inline constexpr FocusedListLook FocusedList = {ColourId::Highlight, ColourId::HighlightText};

// The window itself.
struct WindowDescription {
    std::string_view caption;
    std::string_view applicationTitle;
    int clientWidth;
    int initialClientHeight;  // before the show rule sets the first height
    // The outer height less the client height: a nominal title bar of 25 and
    // a frame of 3 above and below, whatever frame the system draws.
    int titleBarHeight;
    int frameWidth;
    ColourId background;
    FontId font;
    constexpr int FrameAllowance() const { return titleBarHeight + 2 * frameWidth; }
};

// The picture a picture button shows: its face colour, white bold text
// centred, a white line along the top and left edges and a band along the
// bottom and right edges in the colour drawn transparent (the strip frame).
struct ButtonPictureLook {
    int width, height;
    int bandWidth;
    int textPixelHeight;
    FontId textFont;  // its face and weight
    ColourId edge, band, text;
};
inline constexpr ButtonPictureLook ButtonPicture = {
    125, 25, 2, 14, FontId::Caption, ColourId::White, ColourId::StripFrame, ColourId::White,
};

// The warning dialog's top-left corner stands this far left of and above
// the centre of the window's outer frame.
inline constexpr int WarningOffset = 50;

// The caption of the warning box every window shows a search's warning in.
inline constexpr std::string_view WarningCaption = "警告";

inline constexpr WindowDescription Window = {
    "サービスコード一発丸《訪問介護編》", "サービスコード一発丸", 417, 524, 25, 3,
    ColourId::WindowBackground,           FontId::Window,
};

const ControlDescription& Control(ControlId id);
std::span<const ControlDescription> Controls();
// The control of that name; throws std::invalid_argument when there is none.
ControlId ControlNamed(std::string_view name);
const FontStyle& Font(FontId id);
std::span<const FontStyle> Fonts();
const Colour& ColourOf(ColourId id);
// The page's: the same, but where white text on it falls short of the 4.5:1
// contrast of WCAG 2.1 AA, darkened the least that meets it (the window's
// orange button face #e17100 becomes #ba5d00, the selection's #0078d7
// #0078d6). The desktop windows keep the Windows colours.
const Colour& PageColourOf(ColourId id);

// The largest unit count the window can show: band 8 with the most minutes
// the box holds, continued to the third option, two carers, midnight and
// establishment addition I.
inline constexpr int LargestUnitCount = 12262;

// The widest text a result field must show whole in whichever face draws it:
// for the unit count its largest value grouped with `thousands`. Empty for a
// field that, given a text too wide for it, keeps the text's end in view and
// the whole text as its tooltip (the service name).
std::string WidestWholeText(ControlId id, std::string_view thousands);

// Labels and picture buttons are drawn behind every other control of their
// parent, whatever their order of creation.
// The label that names a control on screen, where one does: a screen
// reader gives it as the control's label.
std::optional<ControlId> LabelledBy(ControlId id);

bool DrawnBehind(ControlId id);

// The code, the name and the unit count: read-only fields a search fills,
// whose menu offers the lookup and the copy of the result line.
bool IsResultField(ControlId id);

// The picture buttons' faces.
ColourId ButtonFace(ControlId button);

// The footer's texts: the notice of rights and "mailto:" with the contact
// address, a build setting.
std::string_view RightsNotice();
std::string_view ContactLine();

}  // namespace form
