// The Win32 form: its making, its one message switch, the window shown
// and the loop.

#include "win32/TForm1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <imm.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "form/CodeFinder.h"
#include "form/TimeEntry.h"
#include "form/FormFocus.h"
#include "win32/CodeFinderBox.h"
#include "win32/TimeEntryBox.h"
#include "win32/MonthFileBox.h"
#include "monthfile/MonthFile.h"
#include "win32/TEditEx.h"
#include "win32/TPictureButton.h"
#include "win32/WarningBox.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"
#include "win32/TForm1Parts.h"

namespace win32 {

using namespace form1;

// Builds in a fixed order: the classes, the window, its look, the controls, their fonts, then the
// first drawing. The window stays hidden until Show.
TForm1::TForm1(HINSTANCE instance)
    : instance_(instance)
    , presenter_(*this, UserSeparators())
{
    // A static local is initialised once, so a second form finds the classes already registered.
    static const bool registered = [instance] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = &TForm1::Procedure;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        form.lpszClassName = FormClass;
        // The panel's class copies the form's and changes only the procedure, the icon and the
        // name.
        WNDCLASSEXW panel = form;
        panel.lpfnWndProc = &TForm1::PanelProc;
        panel.hIcon = nullptr;
        panel.lpszClassName = PanelClass;
        RegisterClassExW(&form);
        RegisterClassExW(&panel);
        TPictureButton::Register(instance);
        return true;
    }();
    (void)registered;
    // The window's procedure binds this object as the window is made (WM_NCCREATE).
    CreateWindowExW(FormExStyle, FormClass, Wide(form::Window.caption).c_str(), FormStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    // Without a desktop to stand on (no display yet) there is no window to
    // build on: every control would be a null handle.
    if (!hwnd_) throw std::runtime_error("the window could not be made (error " + std::to_string(GetLastError()) + ")");
    DragAcceptFiles(hwnd_, TRUE);
    // Must come before the controls: Dpi() reads look_, and an owner-drawn list asks for its item
    // height (WM_MEASUREITEM) while it is being created.
    look_ = std::make_unique<WinLook::Resources>(GetDpiForWindow(hwnd_));
    CreateControls();
    ApplyFonts();
    presenter_.Redraw();
}

TForm1::~TForm1()
{
    // After the user has closed the form the window is already gone. Otherwise its user data is
    // cleared first, because DestroyWindow sends messages at once, while this object is being
    // taken down.
    if (IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

// Maps a window back to its control and checks the way forward too: a window that only carries the
// same number, but is not the one kept under that id, gives nothing.
std::optional<ControlId> TForm1::IdOf(HWND control) const
{
    if (control == nullptr || control == hwnd_) return std::nullopt;
    const auto id = IdOfCommand(GetDlgCtrlID(control));
    if (!id || Control(*id) != control) return std::nullopt;
    return id;
}

bool TForm1::ShowWarning(const std::string& text)
{
    WarningBox::Show(hwnd_, Wide(text), Dpi());
    return true;
}

void TForm1::Show(int showCommand)
{
    // Set before Start, so that whatever Start calls back in this form already finds it shown.
    shown_ = true;
    presenter_.Start();
    // Centred on its screen, with the height the show rule has just set.
    RECT r;
    GetWindowRect(hwnd_, &r);
    const form::Point at = form::CentredIn(WorkArea(hwnd_), r.right - r.left, r.bottom - r.top);
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    // Comes last, since the activation on showing gives the focus to the window itself.
    if (const auto focus = presenter_.Picture().focus) SetFocus(Control(*focus));
}

// What the user did to a control, told to the presenter as it is: the
// model knows which picks and ticks run a rule.
void TForm1::OnCommand(int id, int code, HWND control)
{
    const auto which = IdOfCommand(id);
    if (!which) return;
    const form::ControlDescription& spec = form::Control(*which);
    switch (spec.kind) {
    case ControlKind::ChoiceList: {
        if (code == CBN_SETFOCUS) presenter_.Focus(*which);
        // A pick: the item taken from the open list (the same one again
        // too), or a change of the closed list by the wheel.
        const bool dropped = SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // Moving by arrow key from item 0 to item 3 of an open list sends three CBN_SELCHANGE with
        // the list dropped, and none counts. Enter then sends CBN_SELENDOK, and item 3 is picked
        // once.
        if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped))
            presenter_.Pick(*which, static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
        if (code == CBN_SELENDCANCEL) {
            // Nothing picked (the list also says so whenever it loses the
            // focus): it shows the picture's item again.
            const int selection = presenter_.Picture()[*which].selection;
            // Set only where it differs, which spares a redraw. CB_SETCURSEL sends no notice, so
            // this does not come back here as a pick.
            if (SendMessageW(control, CB_GETCURSEL, 0, 0) != selection)
                SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
        }
        return;
    }
    case ControlKind::TickBox:
        if (code == BN_SETFOCUS) presenter_.Focus(*which);
        if (code == BN_CLICKED) presenter_.SetTick(*which, SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
        return;
    case ControlKind::PictureButton:
        if (code == BN_CLICKED && spec.role == form::ControlRole::Search) presenter_.Search();
        if (code == BN_CLICKED && spec.role == form::ControlRole::Close) DestroyWindow(hwnd_);
        return;
    case ControlKind::LabeledEdit:
    case ControlKind::NumericEdit:
        if (code == EN_SETFOCUS) presenter_.Focus(*which);
        // A multiline edit does not report a text set by SetWindowTextW, so TEditEx sends this
        // notice itself after a paste.
        if (code == EN_CHANGE) presenter_.SetText(*which, Narrow(TextOf(control)));
        return;
    case ControlKind::Label:
    case ControlKind::Panel:
        return;
    }
}

// Takes only the position from the suggested rectangle; the size is left to Place. The fonts are
// applied straight after look_ is replaced, as until then the controls still hold those of the old
// set.
void TForm1::OnDpiChanged(UINT dpi, const RECT& suggested)
{
    look_ = std::make_unique<WinLook::Resources>(dpi);
    ApplyFonts();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Place(presenter_.Picture());
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// A panel's children report to the window; the window paints the panel.
LRESULT CALLBACK TForm1::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND root = GetAncestor(hwnd, GA_ROOT);
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return SendMessageW(root, message, wParam, lParam);
    case WM_ERASEBKGND:
        return SendMessageW(root, PanelErase, wParam, reinterpret_cast<LPARAM>(hwnd));
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The return values matter: the colour messages answer with a brush, the erase messages with 1 to
// say the background is painted.
LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        return OnColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<LRESULT>(look_->Brush(form::ColourId::ListBackground));
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemHeight = static_cast<UINT>(WinLook::Scale(form::ListItemHeight, Dpi()));
        return TRUE;
    }
    case WM_DRAWITEM:
        DrawListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd_, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, look_->Brush(form::Window.background));
        return 1;
    }
    case PanelErase: {
        const auto id = IdOf(reinterpret_cast<HWND>(lParam));
        RECT r;
        GetClientRect(reinterpret_cast<HWND>(lParam), &r);
        // A panel with no background of its own, or a window that is no known control, takes the
        // form's colour.
        const form::ColourId colour =
            id ? form::Control(*id).background.value_or(form::Window.background) : form::Window.background;
        FillRect(reinterpret_cast<HDC>(wParam), &r, look_->Brush(colour));
        return 1;
    }
    case WM_DPICHANGED:
        // Both halves of wParam carry the same DPI, so either would do.
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    // lParam names the settings area that changed and is null for many other changes, hence the
    // test before it is read as text.
    case WM_SETTINGCHANGE:
        // The regional settings changed while the window is open.
        if (lParam != 0 && std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl")
            presenter_.SetSeparators(UserSeparators());
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_DROPFILES: {
        // One file dropped on the window is run as one chosen.
        auto* drop = reinterpret_cast<HDROP>(wParam);
        std::wstring path;
        // This index asks for the number of files. A drop of several leaves path empty, and
        // nothing is run.
        if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
            // The length comes without the terminator, so room for it is added and then cut again:
            // a path of 20 units gets 21, and the second call returns 20.
            path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
            path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
        }
        // Frees the drop's memory, so the path must have been copied by now.
        DragFinish(drop);
        if (!path.empty()) OpenMonthFileLater(path);
        return 0;
    }
    case RunLaterFile: {
        // Emptied as it is taken, before the box opens, so another RunLaterFile arriving meanwhile
        // does not run the same file again.
        const std::wstring path = std::exchange(laterFile_, std::wstring());
        if (!path.empty()) OpenMonthFile(path);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        // Ends RunMessageLoop, whichever way the window was destroyed; the 0 becomes its exit
        // code.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

// GetMessageW gives 0 for WM_QUIT and -1 for an error, and either ends the loop. A message the
// form has taken is not dispatched as well, or a key would act twice.
int RunMessageLoop(TForm1& form)
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.TakeMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace win32
