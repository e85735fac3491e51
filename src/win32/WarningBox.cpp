#include "win32/WarningBox.h"

#include <utility>

namespace WarningBox {

namespace {

Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

// The box is placed before it first shows: a hook hears it activate.
HHOOK hook = nullptr;
POINT wanted{};

LRESULT CALLBACK Placer(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        RECT r;
        GetWindowRect(box, &r);
        // Centred on the screen first; an axis where the wanted corner is
        // off the screen keeps that.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& screen = monitor.rcMonitor;
        const LONG centredX = screen.left + (screen.right - screen.left - (r.right - r.left)) / 2;
        const LONG centredY = screen.top + (screen.bottom - screen.top - (r.bottom - r.top)) / 2;
        const LONG x = wanted.x < 0 ? centredX : wanted.x;
        const LONG y = wanted.y < 0 ? centredY : wanted.y;
        SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UnhookWindowsHookEx(hook);
        hook = nullptr;
        return 0;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

void Show(HWND owner, const std::wstring& text, POINT topLeft)
{
    if (CurrentObserver()) {
        CurrentObserver()(text, topLeft);
        return;
    }
    wanted = topLeft;
    hook = SetWindowsHookExW(WH_CBT, Placer, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), Caption, MB_OK | MB_ICONWARNING | MB_APPLMODAL);
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}

}  // namespace WarningBox
