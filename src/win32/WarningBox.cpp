/*
 * Shows a warning in the system's message box and moves it into place as it is activated. Show
 * leaves the owner and the DPI in variables of this file, since a hook procedure gets no parameter
 * of its own; Placer reads them there and removes the hook.
 */
#include "win32/WarningBox.h"

#include "form/FormDescription.h"
#include "win32/Wide.h"

#include <utility>

#include "form/FormPicture.h"

namespace WarningBox {

namespace {

Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

// The box is placed before it first shows: a hook hears it activate.
HHOOK hook = nullptr;
HWND owner = nullptr;
UINT ownerDpi = 96;

// From edges to a size: left 100 and right 500 give a width of 400.
form::Rect ToRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Acts on the first activation in this thread, then unhooks itself so that later windows stay
// where they are. Returning 0 lets the activation go on.
LRESULT CALLBACK Placer(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        RECT r, frame;
        GetWindowRect(box, &r);
        GetWindowRect(owner, &frame);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        const form::Point at = form::WarningTopLeft(ToRect(frame), ToRect(monitor.rcMonitor), r.right - r.left,
                                                    r.bottom - r.top, static_cast<int>(ownerDpi));
        SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(hook);
        hook = nullptr;
        return 0;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

std::wstring Caption() { return Wide(form::WarningCaption); }

void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

void Show(HWND window, const std::wstring& text, UINT dpi)
{
    if (CurrentObserver()) {
        CurrentObserver()(text);
        return;
    }
    owner = window;
    ownerDpi = dpi;
    // Hooks this thread only, and must be set before MessageBoxW, which does not return until the
    // box is closed.
    hook = SetWindowsHookExW(WH_CBT, Placer, nullptr, GetCurrentThreadId());
    MessageBoxW(window, text.c_str(), Caption().c_str(), MB_OK | MB_ICONWARNING | MB_APPLMODAL);
    // Still set if no window was activated, for instance when the box could not be created.
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}

}  // namespace WarningBox
