#pragma once

// The box 「まとめて検索（CSV・Excel ファイル）」 on the Win32 API: a modal dialog
// of the system's own controls, a view of the month file's run. It runs the
// file at once off the window's thread, with its bar and 中止, then says what
// came of it and offers the result.

#include <windows.h>

#include <functional>
#include <string>

namespace win32::MonthFileBox {

enum : int { FileText = 401, EncodingList, ProgressBar, CountText, SummaryText, OpenButton, FolderButton, CloseButton };

// Called once the box is built, before its loop runs, as for the other boxes.
using Observer = std::function<void(HWND box)>;
void SetObserver(Observer observer);

void Run(HWND owner, HFONT font, UINT dpi, const std::wstring& path);

// The system's file dialog for a CSV file, then the box.
void ChooseAndRun(HWND owner, HFONT font, UINT dpi);
// The template saved where the user says.
void SaveTemplate(HWND owner);

}  // namespace win32::MonthFileBox
