// The window on Windows: one window, its messages until it is closed.

#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "form/FormDescription.h"
#include "win32/TForm1.h"
#include "win32/Wide.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        win32::TForm1 form(instance);
        form.Show(showCommand);
        return win32::RunMessageLoop(form);
    } catch (const std::exception&) {
        // No window of ours to speak from: the system's own box says it.
        MessageBoxW(nullptr, L"画面を開けませんでした。もう一度起動してください。", Wide(form::Window.caption).c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
