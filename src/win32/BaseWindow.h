#pragma once

// A window and its object: the object given to CreateWindowExW is bound to
// the window at WM_NCCREATE, and every message then goes to its one switch,
// Derived::HandleMessage (which may be private: the base is its friend).

#include <windows.h>

namespace win32 {

template <typename Derived>
class BaseWindow {
public:
    HWND Handle() const { return hwnd_; }

protected:
    // The procedure to register the window class with.
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* self = static_cast<Derived*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
        return self->HandleMessage(message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
};

}  // namespace win32
