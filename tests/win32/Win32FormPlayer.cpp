/*
 * Plays recorded actions against a live form and reads the result back as strings keyed by control
 * name. Input is posted as window messages and then pumped on the calling thread, so a click or
 * key has been handled by the time its helper returns. Perform empties the warning list, runs one
 * action and hands back what the observer collected meanwhile. State turns pixels back into the
 * description's units, and Comparable then evens out label sizes before a comparison. Reset has to
 * come first, because until then there is no form to act on.
 */
#include "Win32FormPlayer.h"

#include <cstdio>
#include <stdexcept>

#include "form/FormDescription.h"
#include "win32/WarningBox.h"
#include "win32/Wide.h"
#include "win32/WinLook.h"
#include "win32/WindowText.h"

using recording::Escape;
using win32::TextOf;

namespace {

// As the window shows it: a line break is "\n".
std::string Shown(HWND control)
{
    std::string text = Narrow(TextOf(control));
    // Erasing one character at the match drops only the carriage return: "a\r\nb" becomes "a\nb".
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

}  // namespace

Win32FormPlayer::Win32FormPlayer()
{
    // The observer captures this object and reads the tick box when it is called, so each warning
    // carries the state of that moment.
    WarningBox::SetObserver([this](const std::wstring& text) {
        const bool ticked = SendMessageW(Control("chkSeikatu"), BM_GETCHECK, 0, 0) == BST_CHECKED;
        std::string shown = Narrow(text);
        for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
        warnings_.push_back({ticked, shown});
    });
}

// The observer points at this object, so it is removed here, before the members, the form among
// them, are destroyed.
Win32FormPlayer::~Win32FormPlayer() { WarningBox::SetObserver({}); }

HWND Win32FormPlayer::Control(const std::string& name) const { return form_->Control(form::ControlNamed(name)); }

void Win32FormPlayer::Reset()
{
    // The old form goes before its successor is built, and its leftover messages are drained while
    // form_ is null, which Pump allows for.
    form_.reset();
    Pump();
    form_ = std::make_unique<win32::TForm1>(GetModuleHandleW(nullptr));
    form_->Show(SW_SHOWNORMAL);
    SetForegroundWindow(form_->Handle());
    Pump();
    // Under Wine the X server's focus events arrive a little later and can
    // take the activation back: act only once the window holds it.
    SettleActive();
}

// Five good checks in a row are needed, 10 ms apart, and one failure starts the count again. After
// 3000 ms of sleeping it gives up without an error, so a caller that depends on the activation
// must check for itself.
void Win32FormPlayer::SettleActive()
{
    const HWND window = form_->Handle();
    // IsChild is false for the window itself, so focus on the bare form does not count.
    const auto active = [&] { return GetActiveWindow() == window && GetFocus() != nullptr && IsChild(window, GetFocus()); };
    int steady = 0;
    for (int waited = 0; waited < 3000 && steady < 5; waited += 10) {
        Pump();
        if (active()) {
            ++steady;
        } else {
            steady = 0;
            SetForegroundWindow(window);
        }
        Sleep(10);
    }
    Pump();
}

void Win32FormPlayer::Pump()
{
    MSG message;
    // The null window handle takes messages for every window of this thread, not just the form.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The form gets first refusal; a message it takes must not be dispatched a second time.
        if (form_ && form_->TakeMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32FormPlayer::Click(HWND control, POINT at)
{
    // The pointer is where a person clicks: left elsewhere, it may lie
    // where a list drops down and close it again.
    POINT screen = at;
    // The conversion overwrites its argument, so it works on a copy: the cursor needs screen
    // coordinates, the messages client ones.
    ClientToScreen(control, &screen);
    SetCursorPos(screen.x, screen.y);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    Pump();
    PostMessageW(control, WM_LBUTTONUP, 0, where);
    Pump();
}

void Win32FormPlayer::ClickCentre(HWND control)
{
    RECT r;
    GetClientRect(control, &r);
    Click(control, {r.right / 2, r.bottom / 2});
}

void Win32FormPlayer::Key(WPARAM key, bool shift)
{
    // Shift held as the system would have it while the key goes down.
    BYTE keys[256];
    if (shift) {
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
    }
    // Read once, so that the release goes to the same control as the press even if the press moves
    // the focus.
    HWND target = GetFocus();
    if (target == nullptr) throw std::runtime_error("no control has the focus");
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // The two top bits mark a key that was down and is now being released; the low 1 is the repeat
    // count.
    PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    Pump();
    if (shift) {
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
}

void Win32FormPlayer::Character(wchar_t c)
{
    HWND target = GetFocus();
    if (target == nullptr) throw std::runtime_error("no control has the focus");
    PostMessageW(target, WM_CHAR, c, 1);
    Pump();
}

recording::Snapshot Win32FormPlayer::State()
{
    recording::Snapshot s;
    const UINT dpi = form_->Dpi();
    RECT client;
    GetClientRect(form_->Handle(), &client);
    s["H"] = std::to_string(WinLook::Unscale(client.bottom, dpi) + form::Window.FrameAllowance());
    const auto focus = form_->IdOf(GetFocus());
    s["focus"] = focus ? std::string(form::Control(*focus).name) : "none";
    // Gives "left,top,width,height" relative to the parent: corners (10,20) and (110,45), once
    // unscaled, give "10,20,100,25".
    const auto geometry = [&](HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return std::to_string(WinLook::Unscale(r.left, dpi)) + "," + std::to_string(WinLook::Unscale(r.top, dpi)) +
               "," + std::to_string(WinLook::Unscale(r.right - r.left, dpi)) + "," +
               std::to_string(WinLook::Unscale(r.bottom - r.top, dpi));
    };
    for (const form::ControlDescription& spec : form::Controls()) {
        const std::string name(spec.name);
        HWND control = form_->Control(spec.id);
        s[name + ".g"] = geometry(control);
        // The control's own style bit is read because IsWindowVisible would also report false when
        // a parent is hidden.
        s[name + ".v"] = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0 ? "1" : "0";
        switch (spec.kind) {
        case form::ControlKind::Label:
        case form::ControlKind::LabeledEdit:
        case form::ControlKind::NumericEdit:
            s[name + ".t"] = Escape(Shown(control));
            break;
        case form::ControlKind::TickBox:
            s[name + ".t"] = Escape(Shown(control));
            s[name + ".c"] = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
            break;
        case form::ControlKind::ChoiceList: {
            // With nothing selected this is "-1".
            s[name + ".i"] = std::to_string(SendMessageW(control, CB_GETCURSEL, 0, 0));
            const auto count = SendMessageW(control, CB_GETCOUNT, 0, 0);
            std::string joined;
            for (LRESULT i = 0; i < count; ++i) {
                const auto length = SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
                // One extra character leaves room for the terminating null, which the resize below
                // cuts off again.
                std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
                SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
                item.resize(static_cast<std::size_t>(length));
                joined += (i > 0 ? "|" : "") + Escape(Narrow(item));
            }
            s[name + ".items"] = count == 0 ? "\\e" : joined;
            break;
        }
        case form::ControlKind::Panel:
        case form::ControlKind::PictureButton:
            break;
        }
        if (HWND caption = form_->Caption(spec.id)) {
            s[name + ".caption.g"] = geometry(caption);
            s[name + ".caption.t"] = Escape(Shown(caption));
        }
    }
    return s;
}

std::vector<recording::Warning> Win32FormPlayer::Perform(const recording::Action& action)
{
    // Without this, warnings from earlier actions would be returned with this one's.
    warnings_.clear();
    if (action.verb == "pick") {
        HWND list = Control(action.target);
        const int item = std::stoi(action.argument);
        // Open the list with the mouse, walk to the item with the keys and
        // take it with Enter.
        ClickCentre(list);
        if (SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == 0) {
            // A click that came while the window was losing the activation
            // to a late focus event: a person clicks again.
            SettleActive();
            ClickCentre(list);
        }
        if (SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) == 0)
            throw std::runtime_error(action.target + " did not open");
        // Home gives a fixed starting point whatever was selected: item 2 is Home, Down, Down,
        // Enter. An index past the end stops at the last item and fails the check below.
        Key(VK_HOME);
        for (int i = 0; i < item; ++i) Key(VK_DOWN);
        Key(VK_RETURN);
        if (SendMessageW(list, CB_GETCURSEL, 0, 0) != item)
            throw std::runtime_error(action.target + " did not take the item");
    } else if (action.verb == "click") {
        HWND tick = Control(action.target);
        RECT r;
        GetClientRect(tick, &r);
        // Aims near the left edge, at mid height, rather than at the centre.
        Click(tick, {WinLook::Scale(8, form_->Dpi()), r.bottom / 2});
    } else if (action.verb == "type") {
        HWND box = Control(action.target);
        ClickCentre(box);
        // With the caret behind the last character, one backspace for each character empties the
        // box before typing.
        Key(VK_END);
        for (int n = GetWindowTextLengthW(box); n > 0; --n) {
            PostMessageW(box, WM_KEYDOWN, VK_BACK, 1);
            Character(L'\b');
        }
        // Each byte is sent as one character; going through unsigned char keeps values above 127
        // from turning negative.
        for (const char c : action.argument) Character(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    } else if (action.verb == "search") {
        ClickCentre(Control("btnSerch"));
    } else if (action.verb == "key") {
        const std::string& key = action.target;
        if (key == "Tab" || key == "Backtab") {
            Key(VK_TAB, key == "Backtab");
        } else if (key == "Enter") {
            Key(VK_RETURN);
        } else if (key == "Down" || key == "Up") {
            Key(key == "Down" ? VK_DOWN : VK_UP);
        } else if (key == "Space") {
            HWND target = GetFocus();
            PostMessageW(target, WM_KEYDOWN, VK_SPACE, 1);
            Character(L' ');
            PostMessageW(target, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
            Pump();
        } else {
            throw std::runtime_error("no such key " + key);
        }
    } else {
        throw std::runtime_error("unknown action " + action.verb);
    }
    return warnings_;
}

recording::Snapshot Win32FormPlayer::Comparable(const recording::Snapshot& expected, recording::Snapshot actual)
{
    const auto numbers = [](const std::string& g) {
        std::vector<int> n;
        std::size_t from = 0;
        for (std::size_t comma; (comma = g.find(',', from)) != std::string::npos; from = comma + 1)
            n.push_back(std::stoi(g.substr(from, comma - from)));
        // The last number has no comma after it, so the loop leaves it for this line.
        n.push_back(std::stoi(g.substr(from)));
        return n;
    };
    for (const form::ControlDescription& spec : form::Controls()) {
        // Only a label's own rectangle and a labeled edit's caption get this leeway; everything
        // else stays exactly as measured.
        std::vector<std::string> keys;
        if (spec.kind == form::ControlKind::Label) keys.push_back(std::string(spec.name) + ".g");
        if (spec.kind == form::ControlKind::LabeledEdit) keys.push_back(std::string(spec.name) + ".caption.g");
        for (const std::string& key : keys) {
            const auto want = expected.find(key);
            const auto got = actual.find(key);
            if (want == expected.end() || got == actual.end()) continue;
            const std::vector<int> w = numbers(want->second), g = numbers(got->second);
            // Expected "10,20,100,25" against actual "10,20,108,27" is rewritten to the expected
            // text. A moved or smaller label keeps its real numbers, so the difference still
            // shows.
            if (w.size() == 4 && g.size() == 4 && w[0] == g[0] && w[1] == g[1] && g[2] >= w[2] && g[3] >= w[3])
                got->second = want->second;
        }
    }
    return actual;
}
