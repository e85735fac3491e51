/*
 * Holds the main window as constant tables of controls, fonts and colours, and answers questions
 * about them by id or by name. A control's row names its font and background by id, so a front end
 * goes from Control to Font and then to ColourOf or PageColourOf for the values to draw with.
 * Control, Font and ColourOf look up by position, so the rows must stay in the order of their
 * enums. The rows hold views and spans rather than copies, so the texts and lists they point at
 * must live as long as the tables. The remaining functions derive their answers from a row or from
 * a short fixed list of cases.
 */
#include "form/FormDescription.h"

#include <stdexcept>
#include <string>

#include "catalogue/BaseUnits.h"
#include "catalogue/ChoiceLists.h"
#include "search/UnitFormat.h"

#ifndef IPPATSUMARU_CONTACT_EMAIL
#error "IPPATSUMARU_CONTACT_EMAIL is set by the build"
#endif

namespace form {

namespace {

using C = ControlId;
using K = ControlKind;

// After the face the window names: the faces a Windows office PC has, then
// those Debian ships (fonts-ipafont-gothic, fonts-vlgothic).
constexpr std::string_view PGothicFallbacks[] = {"MS PGothic", "IPAPGothic", "VL PGothic"};
// For the Unit font, whose face is given by its Japanese name. The Latin name of that face comes
// first, so a system that knows only this spelling finds it before falling back to a different
// face.
constexpr std::string_view GothicEFallbacks[] = {"HGPGothicE", "MS PGothic", "IPAPGothic", "VL PGothic"};
// Shared by the two caption fonts, which need no fixed pitch, so a proportional face may lead
// here.
constexpr std::string_view VlGothicFallbacks[] = {"MS PGothic", "VL Gothic", "IPAPGothic"};
// For the List font, the one row marked fixed pitch. Its fallbacks are the fixed-width faces, MS
// Gothic and IPAGothic rather than MS PGothic and IPAPGothic; a proportional one would break the
// even columns of the list items.
constexpr std::string_view VlGothicFixedFallbacks[] = {"MS Gothic", "VL Gothic", "IPAGothic"};
constexpr std::string_view VlPGothicFallbacks[] = {"MS PGothic", "VL PGothic", "IPAPGothic"};

// The full-width letters belong to the face's Japanese name. Typed in ASCII it would be a
// different string for a front end to match.
constexpr std::string_view MsPGothic = "ＭＳ Ｐゴシック";
// Caption, SmallCaption and List all ask for this face and differ in size and fallbacks.
constexpr std::string_view VlGothic = "VL ゴシック";

// clang-format off
const FontStyle FontTable[] = {
    {FontId::Window, MsPGothic, PGothicFallbacks, GenericFamily::SansSerif, 12, false, false, ColourId::PlainText},
    {FontId::Caption, VlGothic, VlGothicFallbacks, GenericFamily::SansSerif, 16, true, false, ColourId::Strip},
    {FontId::SmallCaption, VlGothic, VlGothicFallbacks, GenericFamily::SansSerif, 13, true, false, ColourId::Strip},
    {FontId::List, VlGothic, VlGothicFixedFallbacks, GenericFamily::Monospace, 16, true, true, ColourId::PlainText},
    {FontId::Unit, "HGPｺﾞｼｯｸE", GothicEFallbacks, GenericFamily::SansSerif, 16, false, false, ColourId::Strip},
    {FontId::StripCaption, MsPGothic, PGothicFallbacks, GenericFamily::SansSerif, 13, true, false, ColourId::White},
    {FontId::Result, MsPGothic, PGothicFallbacks, GenericFamily::SansSerif, 16, true, false, ColourId::ResultText},
    {FontId::Minutes, "VL Pゴシック", VlPGothicFallbacks, GenericFamily::SansSerif, 16, true, false, ColourId::ResultText},
};
// clang-format on

const Colour ColourTable[] = {
    {0xFF, 0xFD, 0xAA, false},  // WindowBackground
    {0xAE, 0xAE, 0x00, false},  // StripFrame
    {0x00, 0x80, 0x80, false},  // Strip (teal)
    {0xD0, 0xC9, 0x9D, false},  // ResultField
    {0xFF, 0xFF, 0xFF, false},  // ListBackground
    {0x00, 0x00, 0x00, false},  // ResultText
    {0x00, 0x00, 0x00, true},   // PlainText
    {0xFF, 0xFF, 0xFF, false},  // White
    {0xE1, 0x71, 0x00, false},  // CloseButtonFace
    {0x00, 0x78, 0xD7, false},  // Highlight: Windows 10's selection colour
    {0xFF, 0xFF, 0xFF, false},  // HighlightText
};

// One dummy element, because C++ allows no array of length zero; None() takes an empty span from
// it.
constexpr std::string_view NoItems[] = {""};

// Turns a choice list into the span a control row stores, with the length N taken from the array's
// type, so a list that gains an item needs no edit here. The span does not own the items: pass an
// array that lives as long as the table, never a temporary.
template <std::size_t N> constexpr std::span<const std::string_view> Items(const std::array<std::string_view, N>& list)
{
    return {list.data(), N};
}

// For controls without fixed items. The span has size 0, so the dummy element is never seen.
// cmbServiceTime uses it too: a choice list that starts with nothing to pick.
constexpr std::span<const std::string_view> None() { return std::span<const std::string_view>(NoItems).first(0); }

// Defined above the control table because the row of Label8 takes it as its caption; RightsNotice
// returns the same text.
const std::string_view Notice = "© 2026 サービスコード一発丸の開発者";
// The two literals are joined at compile time, so the build must define the macro as a quoted
// string. The "mailto:" prefix is part of the text that txtmail shows.
const std::string_view Contact = "mailto:" IPPATSUMARU_CONTACT_EMAIL;

// name, kind, parent, rect, caption, items, font, background, tab, visible,
// read-only, max length, alignment, word wrap, border, input method off,
// edit caption, its size and font, accessible name, role where it has one.
// clang-format off
const ControlDescription ControlTable[] = {
    {C::Label1, "Label1", K::Label, {}, {16, 96, 170, 20}, "サービス内容を選択：", None(), FontId::Caption, {}, -1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "サービス内容を選択"},
    {C::Label2, "Label2", K::Label, {}, {16, 136, 153, 20}, "身体介護中心時間：", None(), FontId::Caption, {}, -1, false, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, ""},
    {C::Label3, "Label3", K::Label, {}, {16, 176, 308, 17}, "4時間以上サービスの身体介護中心提供時間：", None(), FontId::SmallCaption, {}, -1, false, false, 0, Alignment::Left, true, Border::None, false, {}, 0, 0, FontId::Window, "4時間以上サービスの身体介護中心提供時間"},
    {C::Label6, "Label6", K::Label, {}, {64, 240, 105, 34}, "サービス提供全体時間：", None(), FontId::SmallCaption, {}, -1, false, false, 0, Alignment::Left, true, Border::None, false, {}, 0, 0, FontId::Window, "サービス提供全体時間"},
    {C::btnSerch, "btnSerch", K::PictureButton, {}, {136, 50, 128, 29}, "コード検索", None(), FontId::Window, ColourId::Strip, -1, true, false, 0, Alignment::Centre, false, Border::None, false, {}, 0, 0, FontId::Window, "コード検索", ControlRole::Search},
    {C::btnClose, "btnClose", K::PictureButton, {}, {272, 48, 128, 29}, "画面を閉じる", None(), FontId::Window, ColourId::CloseButtonFace, -1, true, false, 0, Alignment::Centre, false, Border::None, false, {}, 0, 0, FontId::Window, "画面を閉じる", ControlRole::Close},
    {C::Label7, "Label7", K::Label, {}, {384, 176, 16, 16}, "分", None(), FontId::Unit, {}, -1, false, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "分"},
    {C::Label8, "Label8", K::Label, {}, {112, 424, 288, 12}, Notice, None(), FontId::Window, {}, -1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "著作権表示"},
    {C::cmbSeikatu, "cmbSeikatu", K::ChoiceList, {}, {184, 136, 217, 24}, {}, Items(ChoiceLists::LifeSupportBands), FontId::List, ColourId::ListBackground, 3, false, false, 0, Alignment::Left, false, Border::Flat, false, {}, 0, 0, FontId::Window, "サービス提供時間"},
    {C::Panel1, "Panel1", K::Panel, {}, {0, 10, 417, 59}, {}, None(), FontId::Window, ColourId::StripFrame, 1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, ""},
    {C::Panel2, "Panel2", K::Panel, C::Panel1, {0, 5, 425, 49}, {}, None(), FontId::Window, ColourId::Strip, 0, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "検索結果"},
    {C::Label9, "Label9", K::Label, C::Panel2, {344, 6, 42, 13}, "単位数", None(), FontId::StripCaption, {}, -1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "単位数"},
    {C::txtCode, "txtCode", K::LabeledEdit, C::Panel2, {16, 21, 81, 20}, {}, None(), FontId::Result, ColourId::ResultField, 0, true, true, 0, Alignment::Left, false, Border::Flat, true, "サービスコード", 86, 13, FontId::StripCaption, "サービスコード"},
    {C::txtName, "txtName", K::LabeledEdit, C::Panel2, {112, 21, 217, 20}, {}, None(), FontId::Result, ColourId::ResultField, 1, true, true, 0, Alignment::Left, false, Border::Flat, true, "サービス名称", 80, 13, FontId::StripCaption, "サービス名称"},
    {C::txtTanka, "txtTanka", K::NumericEdit, C::Panel2, {344, 21, 65, 20}, {}, None(), FontId::Result, ColourId::ResultField, 2, true, true, 0, Alignment::Right, false, Border::Flat, true, {}, 0, 0, FontId::Window, "単位数"},
    {C::cmbService, "cmbService", K::ChoiceList, {}, {184, 96, 217, 24}, {}, Items(ChoiceLists::ServiceKinds), FontId::List, ColourId::ListBackground, 0, true, false, 0, Alignment::Left, false, Border::Flat, false, {}, 0, 0, FontId::Window, "サービス内容"},
    {C::cmbShintai, "cmbShintai", K::ChoiceList, {}, {184, 136, 217, 24}, {}, Items(ChoiceLists::BodyCareBands), FontId::List, ColourId::ListBackground, 2, false, false, 0, Alignment::Left, false, Border::Flat, false, {}, 0, 0, FontId::Window, "身体介護中心時間"},
    {C::Panel3, "Panel3", K::Panel, {}, {0, 264, 417, 145}, {}, None(), FontId::Window, ColourId::WindowBackground, 7, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "加算"},
    {C::Label4, "Label4", K::Label, C::Panel3, {16, 120, 102, 20}, "事業所加算：", None(), FontId::Caption, {}, -1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "事業所加算"},
    {C::Label5, "Label5", K::Label, C::Panel3, {16, 72, 102, 20}, "時間帯加算：", None(), FontId::Caption, {}, -1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "時間帯加算"},
    {C::chk3kyuu, "chk3kyuu", K::TickBox, C::Panel3, {16, 32, 257, 17}, ChoiceLists::Grade3CarerCaption, None(), FontId::Caption, {}, 0, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "３級介護訪問員の場合"},
    {C::chk2ninn, "chk2ninn", K::TickBox, C::Panel3, {16, 0, 257, 17}, ChoiceLists::TwoCarersCaption, None(), FontId::Caption, {}, 1, true, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "２人の介護員等の場合"},
    {C::cmbTimeKasan, "cmbTimeKasan", K::ChoiceList, C::Panel3, {184, 72, 217, 24}, {}, Items(ChoiceLists::TimeOfDayAdditions), FontId::List, ColourId::ListBackground, 2, true, false, 0, Alignment::Left, false, Border::Flat, false, {}, 0, 0, FontId::Window, "時間帯加算"},
    {C::cmbJigyouKasan, "cmbJigyouKasan", K::ChoiceList, C::Panel3, {184, 120, 217, 24}, {}, Items(ChoiceLists::EstablishmentAdditions), FontId::List, ColourId::ListBackground, 3, true, false, 0, Alignment::Left, false, Border::Flat, false, {}, 0, 0, FontId::Window, "事業所加算"},
    {C::chkSeikatu, "chkSeikatu", K::TickBox, {}, {16, 208, 369, 17}, ChoiceLists::ContinueLifeSupportCaption, None(), FontId::Caption, {}, 8, false, false, 0, Alignment::Left, false, Border::None, false, {}, 0, 0, FontId::Window, "引き続き生活援助が中心である場合"},
    {C::cmbServiceTime, "cmbServiceTime", K::ChoiceList, {}, {184, 240, 217, 24}, {}, None(), FontId::List, ColourId::ListBackground, 9, false, false, 0, Alignment::Left, false, Border::Flat, false, {}, 0, 0, FontId::Window, "サービス提供全体時間"},
    {C::txtmail, "txtmail", K::NumericEdit, {}, {224, 440, 177, 15}, Contact, None(), FontId::Window, ColourId::WindowBackground, 10, true, true, 0, Alignment::Right, false, Border::None, false, {}, 0, 0, FontId::Window, "連絡先メールアドレス", ControlRole::Contact},
    {C::Edit1, "Edit1", K::NumericEdit, {}, {328, 171, 57, 28}, {}, None(), FontId::Minutes, ColourId::ListBackground, 11, false, false, UnitConstants::MinutesBoxLength, Alignment::Right, false, Border::Sunken, true, {}, 0, 0, FontId::Window, "4時間以上サービスの身体介護中心提供時間（分）", ControlRole::Minutes},
};
// clang-format on

static_assert(std::size(ControlTable) == ControlCount);
// ColourOf indexes by the enum's value, so HighlightText must stay the last enumerator: its value
// 10 plus 1 matches the 11 rows. This catches a missing or extra row but not two swapped ones, so
// keep the rows in enum order by hand.
static_assert(std::size(ColourTable) == static_cast<std::size_t>(ColourId::HighlightText) + 1);

}  // namespace

// The returned reference points into the static table and stays valid for the whole run. The id
// must be a real enumerator, since it is used as an index before anything is checked.
const ControlDescription& Control(ControlId id)
{
    const ControlDescription& spec = ControlTable[Index(id)];
    // The assertion on the table's size sees only the count. Were the rows of Label3 and Label6
    // swapped, asking for Label3 would reach the row of Label6, and the mismatch throws here
    // instead of handing out the wrong control.
    if (spec.id != id) throw std::logic_error("the control table is out of order");
    return spec;
}

// In table order, which is the order of creation. Each panel's row comes before the rows of its
// children, so a front end building in one pass already has the parent when it reaches a child;
// keep that when adding rows.
std::span<const ControlDescription> Controls() { return ControlTable; }

// Compares names exactly, upper and lower case included, in a linear search.
ControlId ControlNamed(std::string_view name)
{
    for (const ControlDescription& spec : ControlTable) {
        if (spec.name == name) return spec.id;
    }
    // The view is copied into a string because a literal and a string_view cannot be joined with
    // +.
    throw std::invalid_argument("no control named " + std::string(name));
}

// FontId starts at 1, so Window (1) is row 0 and Minutes (8) is row 7. The rows must follow the
// enum's order.
const FontStyle& Font(FontId id) { return FontTable[static_cast<std::size_t>(id) - 1]; }

std::span<const FontStyle> Fonts() { return FontTable; }

// ColourId starts at 0, so its value is the row. Check the `system` flag of the result before
// using the bytes: PlainText has it set and follows the system's text colour.
const Colour& ColourOf(ColourId id) { return ColourTable[static_cast<std::size_t>(id)]; }

// Two colours are replaced and the rest pass through to ColourOf, so a change to another row of
// the colour table reaches the page as well.
const Colour& PageColourOf(ColourId id)
{
    // Static, because the function returns a reference that must outlive the call.
    static constexpr Colour CloseButtonFaceOnPage = {0xBA, 0x5D, 0x00, false};
    static constexpr Colour HighlightOnPage = {0x00, 0x78, 0xD6, false};
    if (id == ColourId::CloseButtonFace) return CloseButtonFaceOnPage;
    if (id == ColourId::Highlight) return HighlightOnPage;
    return ColourOf(id);
}

// An empty result means that the field has no width it must guarantee, not that its text is empty.
// LargestUnitCount has to be raised if the catalogue ever yields a larger count, or a front end
// would size the field too narrow.
std::string WidestWholeText(ControlId id, std::string_view thousands)
{
    if (id == C::txtTanka) return FormatUnitCount(LargestUnitCount, thousands);
    return {};
}

// Gives only labels that are separate controls. txtCode and txtName get nothing because their
// caption is part of their own row, and tick boxes carry theirs as well.
std::optional<ControlId> LabelledBy(ControlId id)
{
    switch (id) {
    case C::cmbService: return C::Label1;
    // These two lists occupy the same rectangle, at 184, 136, and share the one label beside it.
    case C::cmbShintai:
    case C::cmbSeikatu: return C::Label2;
    case C::Edit1: return C::Label3;
    case C::cmbServiceTime: return C::Label6;
    case C::txtTanka: return C::Label9;
    case C::cmbTimeKasan: return C::Label5;
    case C::cmbJigyouKasan: return C::Label4;
    default: return std::nullopt;
    }
}

// Decided by kind alone, so a new label or picture button needs no entry here.
bool DrawnBehind(ControlId id)
{
    const ControlKind kind = Control(id).kind;
    return kind == ControlKind::Label || kind == ControlKind::PictureButton;
}

bool IsResultField(ControlId id)
{
    const ControlDescription& spec = Control(id);
    // Four rows are read-only: txtCode, txtName, txtTanka and txtmail. The role test drops
    // txtmail, whose text no search fills, which leaves the three result fields. Edit1 is typed
    // into and fails the first test.
    return spec.readOnly && spec.kind != ControlKind::Label && spec.role != ControlRole::Contact;
}

// The button must have a background of its own, as btnSerch and btnClose do. For a control that
// takes its parent's, such as a label, the optional is empty and dereferencing it is undefined.
ColourId ButtonFace(ControlId button) { return *Control(button).background; }

std::string_view RightsNotice() { return Notice; }

std::string_view ContactLine() { return Contact; }

}  // namespace form
