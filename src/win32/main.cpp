// The window on Windows: one window, its messages until it is closed.

#include <windows.h>

#include <commctrl.h>

#include "form/FormDescription.h"
#include "win32/TForm1.h"
#include "win32/Wide.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    win32::TForm1 form(instance);
    form.Show(showCommand);
    return win32::RunMessageLoop(form);
}
