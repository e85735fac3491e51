// The window as the description lays it out, at whatever DPI Wine runs at
// (the test command runs this at 96, 120 and 144): every control where the
// model puts it, scaled; every font at its scaled height; no text cut off.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Win32FormPlayer.h"
#include "form/FormDescription.h"
#include "win32/Wide.h"
#include "win32/WinLook.h"
#include "win32/WindowText.h"

namespace {

using form::ControlId;
using form::ControlKind;

using win32::TextOf;

// How far the ink of the widest line of `text` in `font` reaches: its
// advance less the space the last character leaves after its ink.
int TextWidth(HWND control, HFONT font, const std::wstring& text)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(L"\r\n", from);
        if (end == std::wstring::npos) end = text.size();
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str() + from, static_cast<int>(end - from), &size);
        int ink = static_cast<int>(size.cx);
        ABC last{};
        if (end > from && GetCharABCWidthsW(dc, text[end - 1], text[end - 1], &last) && last.abcC > 0) ink -= last.abcC;
        widest = std::max(widest, ink);
        from = end + 2;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return widest;
}

bool Seen(HWND control) { return IsWindowVisible(control) != 0; }

class WindowAtItsDpi : public ::testing::Test {
protected:
    void SetUp() override { player.Reset(); }

    void ExpectLaidOutAsDescribed(const char* state)
    {
        SCOPED_TRACE(state);
        win32::TForm1& form = player.Form();
        const UINT dpi = form.Dpi();
        const form::FormState& model = form.Model().State();
        RECT client;
        GetClientRect(form.Handle(), &client);
        EXPECT_EQ(client.right, WinLook::Scale(form::Window.clientWidth, dpi));
        EXPECT_EQ(client.bottom, WinLook::Scale(model.height - form::Window.FrameAllowance(), dpi));
        for (const form::ControlDescription& spec : form::Controls()) {
            SCOPED_TRACE(std::string(spec.name));
            HWND control = form.Control(spec.id);
            RECT r;
            GetWindowRect(control, &r);
            MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
            form::Rect described = spec.rect;
            described.top = model.Place(spec.id).top;
            const RECT want = WinLook::Scale(described, dpi);
            EXPECT_EQ(r.left, want.left);
            EXPECT_EQ(r.top, want.top);
            if (spec.kind == ControlKind::Label) {
                // Sized to its text: at least as described.
                EXPECT_GE(r.right - r.left, want.right - want.left);
                EXPECT_GE(r.bottom - r.top, want.bottom - want.top);
            } else {
                EXPECT_EQ(r.right - r.left, want.right - want.left);
                EXPECT_EQ(r.bottom - r.top, want.bottom - want.top);
            }
            if (spec.kind == ControlKind::Panel || spec.kind == ControlKind::PictureButton) continue;

            const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            LOGFONTW described_font{};
            GetObjectW(font, sizeof described_font, &described_font);
            EXPECT_EQ(described_font.lfHeight, -WinLook::Scale(form::Font(spec.font).pixelHeight, dpi));
            if (!Seen(control)) continue;

            // What it shows fits its box: for an edit box, the rectangle it
            // draws its text in, inside its margins.
            RECT inside;
            GetClientRect(control, &inside);
            int room = inside.right;
            const bool edit = spec.kind == ControlKind::LabeledEdit || spec.kind == ControlKind::NumericEdit;
            if (edit) {
                SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&inside));
                room = inside.right - inside.left;
            }
            std::vector<std::wstring> texts;
            if (spec.kind == ControlKind::ChoiceList) {
                room -= GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
                for (WPARAM i = 0, n = static_cast<WPARAM>(SendMessageW(control, CB_GETCOUNT, 0, 0)); i < n; ++i) {
                    std::wstring item(static_cast<std::size_t>(SendMessageW(control, CB_GETLBTEXTLEN, i, 0)) + 1,
                                      L'\0');
                    SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
                    item.resize(item.size() - 1);
                    texts.push_back(item);
                }
            } else {
                if (spec.kind == ControlKind::TickBox)
                    room -= GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + WinLook::Scale(4, dpi);
                texts.push_back(TextOf(control));
            }
            for (const std::wstring& text : texts) {
                if (spec.id == ControlId::txtName && TextWidth(control, font, text) > room) {
                    // A name too long for the field keeps its end in view,
                    // and the whole of it is the field's tooltip.
                    const auto last = SendMessageW(control, EM_POSFROMCHAR, text.size() - 1, 0);
                    const int lastRight = static_cast<short>(LOWORD(last)) + TextWidth(control, font, text.substr(text.size() - 1));
                    EXPECT_LE(lastRight, inside.right) << Narrow(text) << " loses its end";
                    EXPECT_EQ(Narrow(form.ToolTipOf(control)), Narrow(text));
                    continue;
                }
                EXPECT_LE(TextWidth(control, font, text), room) << Narrow(text) << " is cut off";
                // ... and the box shows it from its first character, not
                // scrolled past it.
                if (edit && !text.empty()) {
                    const auto first = SendMessageW(control, EM_POSFROMCHAR, 0, 0);
                    EXPECT_GE(static_cast<short>(LOWORD(first)), inside.left) << Narrow(text) << " is scrolled";
                    EXPECT_GE(static_cast<short>(HIWORD(first)), inside.top) << Narrow(text) << " is broken in two";
                }
            }
            if (HWND caption = form.Caption(spec.id)) {
                RECT c;
                GetClientRect(caption, &c);
                const HFONT captionFont = reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0));
                EXPECT_LE(TextWidth(caption, captionFont, TextOf(caption)), c.right);
            }
        }
    }

    void Do(const std::vector<recording::Action>& actions)
    {
        for (const recording::Action& action : actions) player.Perform(action);
    }

    Win32FormPlayer player;
};

TEST_F(WindowAtItsDpi, TheWindowItself)
{
    const HWND window = player.Form().Handle();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << "fixed, no minimise or maximise box";
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(Narrow(TextOf(window)), "サービスコード一発丸《訪問介護編》");
    EXPECT_EQ(GetFocus(), player.Form().Control(ControlId::cmbService));
}

TEST_F(WindowAtItsDpi, EveryStateScalesAndNothingIsCut)
{
    ExpectLaidOutAsDescribed("start");
    Do({{"pick", "cmbService", "0"},
        {"pick", "cmbShintai", "8"},
        {"type", "Edit1", "999"},
        {"click", "chkSeikatu", ""},
        {"pick", "cmbServiceTime", "2"},
        {"click", "chk2ninn", ""},
        {"pick", "cmbTimeKasan", "2"},
        {"pick", "cmbJigyouKasan", "1"},
        {"search", "", ""}});
    EXPECT_EQ(Narrow(TextOf(player.Control("txtTanka"))), "12,262");
    ExpectLaidOutAsDescribed("band 8, continuation, every addition, searched");
    Do({{"pick", "cmbService", "1"}, {"pick", "cmbSeikatu", "1"}});
    ExpectLaidOutAsDescribed("life support");
    Do({{"pick", "cmbService", "2"}});
    ExpectLaidOutAsDescribed("hospital ride");
    // The longest name of the table.
    Do({{"click", "chk3kyuu", ""}, {"pick", "cmbTimeKasan", "1"}, {"pick", "cmbJigyouKasan", "3"}, {"search", "", ""}});
    EXPECT_EQ(Narrow(TextOf(player.Control("txtName"))), "通院等乗降介助･3級･夜朝･事Ⅲ");
    ExpectLaidOutAsDescribed("hospital ride, the longest name");
}

// Grown by a rule, the window stays inside the screen's work area, moving
// up as needed, and its search button stays in view; shrunk again, it stays.
TEST_F(WindowAtItsDpi, StaysOnTheScreenInItsTallestState)
{
    HWND window = player.Form().Handle();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT area = monitor.rcWork;
    const auto inside = [&](HWND w, const char* what) {
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_GE(r.top, area.top) << what;
        EXPECT_LE(r.bottom, area.bottom) << what;
        EXPECT_GE(r.left, area.left) << what;
        EXPECT_LE(r.right, area.right) << what;
    };
    Do({{"pick", "cmbService", "0"}, {"pick", "cmbShintai", "8"}, {"type", "Edit1", "300"}, {"click", "chkSeikatu", ""}});
    ASSERT_EQ(player.Form().Model().State().height, 550) << "the tallest state";
    RECT frame;
    GetWindowRect(window, &frame);
    if (frame.bottom - frame.top <= area.bottom - area.top) inside(window, "the window");
    inside(player.Control("btnSerch"), "the search button");
    inside(player.Control("btnClose"), "the close button");
    Do({{"pick", "cmbService", "1"}});
    inside(window, "the window shrunk again");
}

// The unit field holds the largest count whole whatever face draws it:
// each face the tests can have, at its full height where that fits, else
// smaller, in the room the field has for its text.
TEST_F(WindowAtItsDpi, TheLargestUnitCountFitsItsFieldInEveryFace)
{
    HWND field = player.Control("txtTanka");
    RECT room;
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    const std::wstring widest = Wide(form::WidestWholeText(ControlId::txtTanka, ","));
    WinLook::Resources look(player.Form().Dpi());
    for (const char* face : {"IPAPGothic", "VL PGothic", "VL Gothic", "Tahoma", "Arial", "DejaVu Sans", "no such face"}) {
        SCOPED_TRACE(face);
        form::FontStyle style = form::Font(form::FontId::Result);
        style.face = face;
        style.fallbacks = {};
        HFONT font = look.FontFitting(style, widest, room.right - room.left);
        EXPECT_LE(WinLook::WidthOf(font, widest), room.right - room.left);
        LOGFONTW chosen{};
        GetObjectW(font, sizeof chosen, &chosen);
        EXPECT_GE(-chosen.lfHeight, WinLook::Scale(12, player.Form().Dpi())) << "still readable";
    }
}

}  // namespace
