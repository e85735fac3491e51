/*
 * Holds two tables of user actions with expected outcomes, one for the window's layout and one for
 * search results, and the check that compares a layout row with a player's state. The action
 * helpers build the entries in the form that a recording Player performs. LayoutProblems only
 * reads the player, so a row's actions must have been performed on it beforehand. Row finds a
 * layout row by its label, and TestName turns a label into an identifier.
 */
#include "FormTables.h"

#include <cctype>
#include <stdexcept>

namespace form_tables {

namespace {

using A = recording::Action;

// The index travels as text, as in a recording, so -1 for a cleared selection becomes "-1".
A Pick(const char* list, int index) { return {"pick", list, std::to_string(index)}; }
A Kind(int kind) { return Pick("cmbService", kind); }
A Band(int band) { return Pick("cmbShintai", band); }
A Click(const char* tick) { return {"click", tick, ""}; }
// A click toggles, so a row with two of these ticks the continuation box and clears it again.
A Tick() { return Click("chkSeikatu"); }
A Minutes(const char* text) { return {"type", "Edit1", text}; }

// The Top of a control in a state: its geometry "x,y,w,h".
int Top(const recording::Snapshot& s, const std::string& name)
{
    // Throws when the state has no geometry for the control, so a misspelt name is not taken for a
    // position.
    const std::string& g = s.at(name + ".g");
    const auto comma = g.find(',');
    // Reading starts after the first comma and stoi stops at the next one: "136,140,128,29" gives
    // 140.
    return std::stoi(g.substr(comma + 1));
}

}  // namespace

// clang-format off
const std::vector<LayoutRow>& LayoutRows()
{
    // After the label and actions come five numbers: the window's outer height, then the tops of
    // the buttons, of Panel3, of chkSeikatu and of the total-time row. They are followed by the
    // controls to be shown, those to be hidden and the caption of Label2. A -1 or a null caption
    // means not checked. In "kind 1" the height is 280, the buttons are at 180 and Panel3 at 182,
    // while the last two tops are left open.
    static const std::vector<LayoutRow> rows = {
        {"start", {}, 240, 140, 264, 208, 240, {"cmbService", "btnSerch", "Label8"},
         {"Label2", "cmbShintai", "cmbSeikatu", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"},
         nullptr},
        {"kind 0", {Kind(0)}, 280, 180, 286, -1, -1, {"Label2", "cmbShintai", "Panel3", "chk2ninn"},
         {"cmbSeikatu", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"}, "身体介護中心時間："},
        {"kind 1", {Kind(1)}, 280, 180, 182, -1, -1, {"Label2", "cmbSeikatu"},
         {"cmbShintai", "Panel3", "chk2ninn", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"},
         "サービス提供時間："},
        {"kind 2", {Kind(2)}, 388, 285, 120, -1, -1, {"Panel3", "chk3kyuu"},
         {"chk2ninn", "Label3", "Edit1", "Label7", "chkSeikatu", "Label6", "cmbServiceTime"}, nullptr},
        {"body-care band 8", {Kind(0), Band(8)}, 500, 400, 240, 208, -1,
         {"Label3", "Edit1", "Label7", "chkSeikatu", "Panel3", "chk2ninn"}, {"Label6", "cmbServiceTime", "cmbSeikatu"},
         nullptr},
        {"body-care band 0", {Kind(0), Band(0)}, 480, 370, 208, 178, -1,
         {"chkSeikatu", "Panel3"}, {"Label3", "Edit1", "Label7", "Label6", "cmbServiceTime"}, nullptr},
        {"body-care band 7", {Kind(0), Band(7)}, 480, 370, 208, 178, -1,
         {"chkSeikatu", "Panel3"}, {"Label3", "Edit1", "Label7", "Label6", "cmbServiceTime"}, nullptr},
        {"life-support band 0", {Kind(1), Pick("cmbSeikatu", 0)}, 460, 345, 182, -1, -1,
         {"Panel3", "chk2ninn", "cmbSeikatu"}, {"cmbShintai", "chkSeikatu"}, nullptr},
        {"life-support band 1", {Kind(1), Pick("cmbSeikatu", 1)}, 460, 345, 182, -1, -1, {"Panel3"}, {"chkSeikatu"},
         nullptr},
        {"continuation ticked, band 3", {Kind(0), Band(3), Tick()}, 520, 420, 256, 178, 210,
         {"chkSeikatu", "Label6", "cmbServiceTime", "Panel3"}, {"Edit1"}, nullptr},
        {"continuation ticked, band 8", {Kind(0), Band(8), Minutes("300"), Tick()}, 550, 450, 286, 208, 240,
         {"chkSeikatu", "Label6", "cmbServiceTime", "Edit1", "Panel3"}, {}, nullptr},
        {"continuation clear, band 8", {Kind(0), Band(8), Minutes("300"), Tick(), Tick()}, 500, 400, 240, 208, 240,
         {"chkSeikatu", "Edit1"}, {"Label6", "cmbServiceTime"}, nullptr},
        {"continuation clear, band 3", {Kind(0), Band(3), Tick(), Tick()}, 480, 370, 208, 178, 210, {"chkSeikatu"},
         {"Label6", "cmbServiceTime"}, nullptr},
        // Rows no user action reaches (a list never reports "nothing
        // chosen"), run from code to pin the rules' own cases.
        // Only the height changes here; the footer stays where kind 0 put it.
        {"no kind", {Kind(0), Pick("cmbService", -1)}, 240, 180, 286, -1, -1, {"Label2", "cmbShintai"}, {}, nullptr,
         false},
        {"body-care band none", {Kind(0), Band(8), Band(-1)}, 480, 370, 208, 178, -1, {"chkSeikatu"},
         {"Label3", "Edit1", "Label7"}, nullptr},
        {"continuation ticked, no band", {Kind(0), Band(3), {"select", "cmbShintai", "-1"}, Tick()}, 480, 370, 208,
         178, 240, {"Label6", "cmbServiceTime"}, {}, nullptr},
    };
    // The table is built on the first call and lives until the program ends, so references to its
    // rows stay valid.
    return rows;
}

// A row gives its label, the actions, and then the code, name and units as the result fields show
// them. The units are display text, so the thousands separator is part of the expected value.
const std::vector<WindowSearch>& WindowSearches()
{
    // The band 8 rows sit on both sides of a step. The results 1,082 for 269 minutes, 1,165 for
    // 270 and 3,157 for 999 fit 83 more units for each full 30 minutes beyond 240: 999 leaves 759,
    // which holds 25 of them, and 1,082 + 25 * 83 = 3,157.
    static const std::vector<WindowSearch> searches = {
        {"band 0", {Kind(0), Band(0)}, "111111", "身体介護1", "254"},
        {"band 2, grade-3, midnight, establishment II",
         {Kind(0), Band(2), Click("chk3kyuu"), Pick("cmbTimeKasan", 2), Pick("cmbJigyouKasan", 2)},
         "112561", "身体3･3級･深夜･事Ⅱ", "675"},
        {"band 6, grade-3", {Kind(0), Band(6), Click("chk3kyuu")}, "111731", "身体介護7･3級", "641"},
        {"band 8, 269", {Kind(0), Band(8), Minutes("269")}, "111911", "身体介護9", "1,082"},
        {"band 8, 270", {Kind(0), Band(8), Minutes("270")}, "111911", "身体介護9", "1,165"},
        {"band 8, 999", {Kind(0), Band(8), Minutes("999")}, "111911", "身体介護9", "3,157"},
        {"band 8, 870, grade-3", {Kind(0), Band(8), Minutes("870"), Click("chk3kyuu")}, "111931", "身体介護9･3級",
         "1,978"},
        // Text that comes from the clipboard goes past the key filter.
        {"band 8, $FF", {Kind(0), Band(8), {"paste", "Edit1", "$FF"}}, "111911", "身体介護9", "1,082"},
        {"continuation option 2, establishment I",
         {Kind(0), Band(1), Tick(), Pick("cmbServiceTime", 2), Pick("cmbJigyouKasan", 1)}, "112085", "身2生3･事Ⅰ",
         "781"},
        {"band 8, 300, continuation option 0, establishment II",
         {Kind(0), Band(8), Minutes("300"), Tick(), Pick("cmbServiceTime", 0), Pick("cmbJigyouKasan", 2)}, "112871",
         "身9生1･事Ⅱ", "1,464"},
        {"largest count",
         {Kind(0), Band(8), Minutes("999"), Tick(), Pick("cmbServiceTime", 2), Click("chk2ninn"),
          Pick("cmbTimeKasan", 2), Pick("cmbJigyouKasan", 1)},
         "112444", "身9生3･2人･深夜･事Ⅰ", "12,262"},
        {"life support 1, two carers, early/late",
         {Kind(1), Pick("cmbSeikatu", 1), Click("chk2ninn"), Pick("cmbTimeKasan", 1)}, "117322", "生活援助3･2人･夜朝",
         "728"},
        {"life support 1, grade-3, establishment I",
         {Kind(1), Pick("cmbSeikatu", 1), Click("chk3kyuu"), Pick("cmbJigyouKasan", 1)}, "118019", "生活3･3級･事Ⅰ",
         "245"},
        {"life support 0, establishment III", {Kind(1), Pick("cmbSeikatu", 0), Pick("cmbJigyouKasan", 3)}, "118049",
         "生活2･事Ⅲ", "252"},
        {"hospital ride, grade-3, establishment I", {Kind(2), Click("chk3kyuu"), Pick("cmbJigyouKasan", 1)}, "118134",
         "通院等乗降介助･3級･事Ⅰ", "84"},
        {"hospital ride, establishment III", {Kind(2), Pick("cmbJigyouKasan", 3)}, "118171", "通院等乗降介助･事Ⅲ",
         "110"},
        {"time of day empty item", {Kind(0), Band(0), Pick("cmbTimeKasan", 0)}, "111111", "身体介護1", "254"},
    };
    return searches;
}
// clang-format on

const LayoutRow& Row(std::string_view label)
{
    // A plain search by exact label. The first match wins, so a repeated label would hide the
    // later row.
    for (const LayoutRow& row : LayoutRows()) {
        if (row.label == label) return row;
    }
    // Throws rather than returning some default row, so that renaming a label in the table shows
    // up in the tests that use it.
    throw std::invalid_argument("no layout row " + std::string(label));
}

// Gathers the problems instead of stopping at the first, so one run shows how the whole layout is
// off. Whether a control is shown is asked of the caller's function, not read from the state here.
std::vector<std::string> LayoutProblems(recording::Player& player, const LayoutRow& row, ShownTest shown)
{
    std::vector<std::string> problems;
    const recording::Snapshot s = player.State();
    // A negative expectation is skipped, which is how the -1 entries of the table work. It also
    // means that a negative position cannot be demanded by a row.
    const auto expect = [&](const std::string& what, int want, int got) {
        if (want >= 0 && want != got)
            problems.push_back(what + ": expected " + std::to_string(want) + ", got " + std::to_string(got));
    };
    // The footer is checked against this measured height and not the table's, so a wrong height is
    // reported once and does not drag the footer lines with it.
    const int height = std::stoi(s.at("H"));
    expect("height", row.height, height);
    expect("btnSerch", row.buttons, Top(s, "btnSerch"));
    expect("btnClose", row.buttons, Top(s, "btnClose"));
    // At a height of 500 the footer belongs at 440 and 452. The "no kind" row turns this off: its
    // height falls back to 240 while the footer stays at 220 and 232, where the height of 280 had
    // put it.
    if (row.footerFollowsHeight) {
        expect("Label8", height - 60, Top(s, "Label8"));
        expect("txtmail", height - 48, Top(s, "txtmail"));
    }
    expect("Panel3", row.panel3, Top(s, "Panel3"));
    expect("chkSeikatu", row.chkSeikatu, Top(s, "chkSeikatu"));
    expect("cmbServiceTime", row.totalTimeRow, Top(s, "cmbServiceTime"));
    // The caption and the list of the total-time row share one top, so a single number in the
    // table covers both.
    expect("Label6", row.totalTimeRow, Top(s, "Label6"));
    // Controls named in neither list are not checked, so a row can leave open what it does not
    // care about.
    for (const char* name : row.shown) {
        if (!shown(player, name)) problems.push_back(std::string(name) + " should be shown");
    }
    for (const char* name : row.hidden) {
        if (shown(player, name)) problems.push_back(std::string(name) + " should be hidden");
    }
    // The state holds the caption in escaped form, so the expected text is escaped before
    // comparing. The message turns the actual one back into readable text.
    if (row.bandCaption != nullptr && s.at("Label2.t") != recording::Escape(row.bandCaption))
        problems.push_back("Label2 shows " + recording::Unescape(s.at("Label2.t")));
    return problems;
}

std::string TestName(std::string_view label)
{
    std::string name;
    // isalnum is undefined for negative values, which a plain char can have, hence the cast. Each
    // other character becomes one underscore: "band 8, $FF" gives band_8___FF. Labels that differ
    // only in punctuation would get the same name.
    for (const char c : label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}  // namespace form_tables
