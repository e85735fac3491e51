#pragma once

// A modal box and its object, as BaseWindow is for a window: the object is
// bound to the box once, at WM_INITDIALOG, and every message then goes to
// its one switch, Derived::HandleMessage (which may be private: the base is
// its friend). The box is made from a blank template: its controls are
// placed in pixels by the object, not in dialog units.

#include <windows.h>

namespace win32 {

template <typename Derived>
class BaseDialog {
public:
    HWND Handle() const { return hwnd_; }

protected:
    // Runs the box over `owner` until EndDialog; what that was given.
    INT_PTR RunModal(HWND owner, DWORD style, DWORD exStyle)
    {
        struct alignas(DWORD) Template {
            DLGTEMPLATE dialog;
            WORD menu, windowClass, title;
        } blank{};
        blank.dialog.style = style;
        blank.dialog.dwExtendedStyle = exStyle;
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &blank.dialog, owner, &Procedure,
                                       reinterpret_cast<LPARAM>(static_cast<Derived*>(this)));
    }

    HWND hwnd_ = nullptr;

private:
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            auto* self = reinterpret_cast<Derived*>(lParam);
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        }
        auto* self = reinterpret_cast<Derived*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        if (self == nullptr) return FALSE;  // before WM_INITDIALOG
        return self->HandleMessage(message, wParam, lParam);
    }
};

}  // namespace win32
