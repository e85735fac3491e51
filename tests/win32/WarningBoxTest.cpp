// The warning as the system shows it: the message box itself, read from
// inside while it is open, then closed as a person would.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Win32FormPlayer.h"
#include "form/FormDescription.h"
#include "win32/WarningBox.h"
#include "win32/WinLook.h"

namespace {

struct Seen {
    std::wstring caption;
    std::wstring text;
    RECT frame{};
    bool warningIcon = false;
    int buttons = 0;
};
Seen seen;

BOOL CALLBACK ReadChild(HWND child, LPARAM)
{
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (std::wstring(className) == L"Button") ++seen.buttons;
    if (std::wstring(className) == L"Static") {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            seen.warningIcon =
                reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == LoadIconW(nullptr, IDI_WARNING);
        } else {
            wchar_t text[256] = {};
            GetWindowTextW(child, text, 256);
            if (text[0] != 0) seen.text = text;
        }
    }
    return TRUE;
}

// Runs inside the box's own message loop: reads it, then presses Enter.
void CALLBACK ReadAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = FindWindowW(L"#32770", WarningBox::Caption().c_str());
    if (box == nullptr) return;  // not up yet
    KillTimer(nullptr, timer);
    wchar_t caption[64] = {};
    GetWindowTextW(box, caption, 64);
    seen.caption = caption;
    GetWindowRect(box, &seen.frame);
    EnumChildWindows(box, ReadChild, 0);
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(box, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
}

class TheWarningBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen = {};
        WarningBox::SetObserver({});  // the real box
        form = std::make_unique<win32::TForm1>(GetModuleHandleW(nullptr));
        form->Show(SW_SHOWNORMAL);
    }

    // The search with nothing chosen: the box shows and is closed.
    void SearchAndRead()
    {
        SetTimer(nullptr, 0, 50, ReadAndClose);
        PostMessageW(form->Handle(), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(form->Control(form::ControlId::btnSerch)), BN_CLICKED),
                     reinterpret_cast<LPARAM>(form->Control(form::ControlId::btnSerch)));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (form->TakeMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    std::unique_ptr<win32::TForm1> form;
};

TEST_F(TheWarningBox, CaptionIconTextAndOneButton_ThenTheSearchStops)
{
    SearchAndRead();
    EXPECT_EQ(seen.caption, L"警告");
    EXPECT_TRUE(seen.warningIcon) << "the system's warning icon";
    EXPECT_EQ(seen.text, L"サービスコードが取得出来ませんでした。\r\n検索条件を見直してください。");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(GetWindowTextLengthW(form->Control(form::ControlId::txtCode)), 0) << "the result stays as it was";
}

// Its top-left corner 50 pixels left of and above the centre of the
// window's frame; off the screen's left edge, it keeps the centred X.
TEST_F(TheWarningBox, StandsWhereTheWindowSays)
{
    const int offset = WinLook::Scale(form::WarningOffset, form->Dpi());
    for (const bool offLeft : {false, true}) {
        SCOPED_TRACE(offLeft ? "window partly off the left edge" : "window centred");
        RECT frame;
        GetWindowRect(form->Handle(), &frame);
        if (offLeft) {
            SetWindowPos(form->Handle(), nullptr, -(frame.right - frame.left) + 40, frame.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            GetWindowRect(form->Handle(), &frame);
        }
        SearchAndRead();
        ASSERT_FALSE(seen.caption.empty()) << "the box came up";
        EXPECT_EQ(seen.frame.top, frame.top + (frame.bottom - frame.top) / 2 - offset);
        if (offLeft) {
            const int width = GetSystemMetrics(SM_CXSCREEN);
            EXPECT_EQ(seen.frame.left, (width - (seen.frame.right - seen.frame.left)) / 2);
        } else {
            EXPECT_EQ(seen.frame.left, frame.left + (frame.right - frame.left) / 2 - offset);
        }
    }
}

}  // namespace
