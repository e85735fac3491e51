/*
 * Draws and runs a button with no system control behind it: a window procedure keeps one Button
 * per window in GWLP_USERDATA and turns mouse messages into two flags, which Paint reads to choose
 * the edge and shift the picture. Call Register before Create, since creation looks the class up
 * by name. The Button is made in Create, attached in WM_NCCREATE and freed in WM_NCDESTROY. The
 * look is borrowed from the caller, so SetLook must replace it before the old one is destroyed.
 */
#include "win32/TPictureButton.h"

#include <string>

#include "win32/Wide.h"

namespace TPictureButton {

namespace {

constexpr wchar_t ClassName[] = L"IppatsumaruPictureButton";

struct Button {
    form::ControlId id;
    const WinLook::Resources* look;
    // Can be true only while tracking is: dragging off the button clears it, and dragging back
    // sets it again.
    bool pressed = false;   // the mouse went down on it and is over it
    bool tracking = false;  // the mouse went down on it
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
Button* Of(HWND hwnd) { return reinterpret_cast<Button*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The picture: the face colour, a white line along the top and left edges,
// a band along the bottom and right in the colour drawn transparent (so
// the button's own face shows there), white bold text centred.
void DrawPicture(HDC dc, const Button& b, int x, int y)
{
    const UINT dpi = b.look->Dpi();
    const form::ButtonPictureLook& p = form::ButtonPicture;
    const int w = WinLook::Scale(p.width, dpi), h = WinLook::Scale(p.height, dpi);
    // At 144 DPI a line of 1 pixel becomes 1.5 and is rounded to 2, so the edge thickens with the
    // picture.
    const int band = WinLook::Scale(p.bandWidth, dpi), line = WinLook::Scale(1, dpi);
    const RECT face{x, y, x + w - band, y + h - band};
    FillRect(dc, &face, b.look->Brush(form::ButtonFace(b.id)));
    const RECT top{x, y, x + w - band, y + line}, left{x, y, x + line, y + h - band};
    FillRect(dc, &top, b.look->Brush(p.edge));
    FillRect(dc, &left, b.look->Brush(p.edge));
    // The text is centred between the white lines and the band, not in the whole picture, so it
    // sits in the middle of the visible face.
    RECT text{x + line, y + line, x + w - band, y + h - band};
    const std::wstring caption = Wide(form::Control(b.id).caption);
    HGDIOBJ old = SelectObject(dc, b.look->ButtonFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, WinLook::Colour(p.text));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font belongs to the look, so it must not stay selected in a DC that is about to be given
    // back.
    SelectObject(dc, old);
}

void Paint(HWND hwnd, const Button& b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, b.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const UINT dpi = b.look->Dpi();
    // While pressed, the picture moves one pixel right and down, unscaled, so that it seems to
    // sink with the edge.
    const int shift = b.pressed ? 1 : 0;
    const int x = (r.right - WinLook::Scale(form::ButtonPicture.width, dpi)) / 2 + shift;
    const int y = (r.bottom - WinLook::Scale(form::ButtonPicture.height, dpi)) / 2 + shift;
    DrawPicture(dc, b, x, y);
    EndPaint(hwnd, &ps);
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // While the mouse is captured the point may lie left of or above the button. The cast to short
    // keeps the sign: 0xFFFF is -1, where the bare word would read 65535.
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&r, p) != 0;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Button* b = Of(hwnd);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        // Goes on to DefWindowProcW, whose result lets creation continue and which stores the
        // window's name.
        break;
    case WM_NCDESTROY:
        delete b;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        Paint(hwnd, *b);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself; erasing first would only make it flicker.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // No SetFocus: the focus stays where it was.
        SetCapture(hwnd);
        b->tracking = b->pressed = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        // Redraws only when the mouse crosses the border, not at every move.
        if (b->tracking && b->pressed != Inside(hwnd, lParam)) {
            b->pressed = !b->pressed;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        // Worked out before the flags are cleared. A press that began elsewhere, or a release
        // outside the button, is no click.
        const bool click = b->tracking && Inside(hwnd, lParam);
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that case then
        // finds nothing to undo.
        b->tracking = b->pressed = false;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (click) {
            const int id = GetDlgCtrlID(hwnd);
            // Sent last, and the state is not touched afterwards, because the parent's handler may
            // do anything, even destroy this button.
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // The capture was taken away in the middle of a press, by another window for instance: the
        // press is dropped without a click.
        if (b != nullptr && b->tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            b->tracking = b->pressed = false;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;  // nothing for the keyboard
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void Register(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The picture is centred, so a change of size moves all of it and the whole button must be
    // redrawn.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = ClassName;
    RegisterClassExW(&wc);
}

// The button starts hidden and with no size; the caller places and shows it. Its window text is
// the accessible name, which Paint never draws.
HWND Create(HWND parent, int id, form::ControlId button, const WinLook::Resources* look)
{
    auto* state = new Button{button, look};
    const std::wstring name = Wide(form::Control(button).accessibleName);
    return CreateWindowExW(0, ClassName, name.c_str(), WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), state);
}

void SetLook(HWND button, const WinLook::Resources* look)
{
    if (Button* b = Of(button)) b->look = look;
    InvalidateRect(button, nullptr, FALSE);
}

}  // namespace TPictureButton
