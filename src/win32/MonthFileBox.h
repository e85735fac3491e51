#pragma once

// The box 「まとめて検索（CSV・Excel ファイル）」 on the Win32 API: the month
// file's run in the box builder. It runs the file at once off the window's
// thread, with its bar and 中止, then says what came of it and offers the
// result.

#include <windows.h>

#include <string>
#include <utility>

#include "form/MonthFileWords.h"
#include "win32/BoxDialog.h"

namespace win32::MonthFileBox {

// The controls' identifiers in the box: 中止 and 閉じる are the box's Cancel.
namespace part = form::month::part;
inline constexpr int FileText = BoxDialog::PartId(part::File);
inline constexpr int EncodingList = BoxDialog::PartId(part::Encoding);
inline constexpr int ProgressBar = BoxDialog::PartId(part::Progress);
inline constexpr int CountText = BoxDialog::PartId(part::Count);
inline constexpr int SummaryText = BoxDialog::PartId(part::Summary);
inline constexpr int OpenButton = BoxDialog::PartId(part::Open);
inline constexpr int FolderButton = BoxDialog::PartId(part::OpenFolder);
inline constexpr int CloseButton = IDCANCEL;

// Called once the box is built, before its loop runs, as for the other boxes.
using Observer = BoxDialog::Observer;
inline void SetObserver(Observer observer) { BoxDialog::SetObserver(form::BoxId::MonthFile, std::move(observer)); }

void Run(HWND owner, HFONT font, UINT dpi, const std::wstring& path);

// The system's file dialog for a month file, then the box.
void ChooseAndRun(HWND owner, HFONT font, UINT dpi);
// The template saved where the user says.
void SaveTemplate(HWND owner);

}  // namespace win32::MonthFileBox
