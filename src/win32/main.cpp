// The window on Windows: one window, its messages until it is closed.

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <exception>

#include "form/FormDescription.h"
#include "win32/TForm1.h"
#include "win32/Wide.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    try {
        win32::TForm1 form(instance);
        form.Show(showCommand);
        // A file given on the command line (one dropped on the program or
        // its shortcut in Explorer) is run once the window is shown.
        int count = 0;
        if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
            if (count == 2 && arguments[1][0] != L'-') form.OpenMonthFileLater(arguments[1]);
            LocalFree(arguments);
        }
        return win32::RunMessageLoop(form);
    } catch (const std::exception&) {
        // No window of ours to speak from: the system's own box says it.
        MessageBoxW(nullptr, L"画面を開けませんでした。もう一度起動してください。", Wide(form::Window.caption).c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
