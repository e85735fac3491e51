#pragma once

// The one window on the Win32 API, drawn from the form model: its controls
// are the system's own (static texts, combo boxes, check boxes, edit
// boxes) built from the form's description; every user action is forwarded
// to the model and the model's state is drawn back. The keyboard goes
// through the dialog manager (IsDialogMessage), with Tab, Enter and F5 and
// the keys of a list answered from the model's rules.

#include <windows.h>

#include <array>
#include <map>
#include <memory>
#include <optional>

#include "form/FormPresenter.h"
#include "win32/BaseWindow.h"
#include "win32/WinLook.h"

namespace win32 {

class TForm1 : public BaseWindow<TForm1>, private form::FormView {
public:
    // Registers the window classes once, then builds the window, hidden.
    explicit TForm1(HINSTANCE instance);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Runs the show rule, centres the window on its screen and shows it
    // with the focus on the first control.
    void Show(int showCommand);

    HWND Control(form::ControlId id) const { return controls_[form::Index(id)]; }
    // A labelled edit box's caption above it.
    HWND Caption(form::ControlId id) const { return captions_[form::Index(id)]; }
    std::optional<form::ControlId> IdOf(HWND control) const;
    const form::FormModel& Model() const { return presenter_.Model(); }
    UINT Dpi() const { return look_->Dpi(); }
    // What the control's tooltip says: the whole text of a result field too
    // wide for it, else nothing.
    std::wstring ToolTipOf(HWND control) const;

    // A result field's right-click menu: copy and select all, then the
    // lookup and the copy of the result line. The caller destroys it.
    enum MenuCommand : UINT {
        MenuCopy = 1,
        MenuSelectAll,
        MenuFind,
        MenuTimes,
        MenuMonthFile,
        MenuTemplate,
        MenuCopyLine
    };
    HMENU ResultMenu(HWND field) const;
    // From a code on a bill to its visit: the box, then the form filled with
    // the set chosen and searched (Ctrl+F, the result fields' menu).
    void FindByCode();
    void EnterTimes();  // the box "時刻から入力"
    // The box 「まとめて検索（CSV・Excel ファイル）」 over a file (Ctrl+O, the menu,
    // a dropped file, one on the command line); with no path the system's
    // file dialog first.
    void OpenMonthFile(const std::wstring& path = {});
    // The file to run once the window's loop runs (the command line's).
    void OpenMonthFileLater(const std::wstring& path);
    // The result as one spreadsheet line on the clipboard (Ctrl+Shift+C,
    // the menu); a beep before a search has found anything.
    void CopyResult();

    // One message of the loop: the window's own keys first, then the
    // dialog manager; true when the message was taken.
    bool TakeMessage(MSG& message);

private:
    std::wstring laterFile_;
    friend class BaseWindow<TForm1>;
    static LRESULT CALLBACK ResultFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR form);
    static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);  // the one message switch

    void Draw(const form::FormPicture& picture) override;
    bool ShowWarning(const std::string& text) override;

    void CreateControls();
    HWND CreateControl(const form::ControlDescription& spec, HWND parent);
    void ApplyFonts();
    void Place(const form::FormPicture& picture);
    void MoveIfMoved(HWND window, const RECT& to);
    RECT SizedToText(HWND label, RECT place, bool wordWrap) const;
    void SetClientHeight(int clientHeight);
    void OnCommand(int id, int code, HWND control);
    LRESULT OnColour(HDC dc, HWND control);
    void DrawListItem(const DRAWITEMSTRUCT& item);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void ShowWholeOrItsEnd(HWND field);
    bool TakeKey(const MSG& message);

    HINSTANCE instance_;
    form::FormPresenter presenter_;
    std::unique_ptr<WinLook::Resources> look_;
    std::array<HWND, form::ControlCount> controls_{};
    std::array<HWND, form::ControlCount> captions_{};
    HWND toolTip_ = nullptr;
    int placedHeight_ = 0;  // the client height last given, at 96 DPI
    UINT placedDpi_ = 0;
    std::map<HWND, RECT> placed_;  // where each control was last put
    bool shown_ = false;
};

// Runs the window's messages until it is closed; the exit code.
int RunMessageLoop(TForm1& form);

}  // namespace win32
