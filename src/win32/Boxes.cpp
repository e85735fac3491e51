// The window's three small boxes, each its model in the box builder, and
// the system's file dialogs that lead to the month file and save its
// template.

#include <windows.h>

#include <commdlg.h>

#include <filesystem>
#include <optional>

#include "batch/BatchTemplate.h"
#include "form/CodeFinder.h"
#include "form/TimeEntry.h"
#include "monthfile/MonthFile.h"
#include "win32/CodeFinderBox.h"
#include "win32/MonthFileBox.h"
#include "win32/TimeEntryBox.h"
#include "win32/Wide.h"

namespace win32 {

std::optional<TSearchConditions> CodeFinderBox::Run(HWND owner, HFONT font, UINT dpi,
                                                    const form::RegionalSeparators& separators)
{
    form::FinderBox box(separators);
    if (!BoxDialog(box, font, dpi).Run(owner)) return std::nullopt;
    return box.Chosen();
}

std::optional<TSearchConditions> TimeEntryBox::Run(HWND owner, HFONT font, UINT dpi, const TSearchConditions& form,
                                                   const form::RegionalSeparators& separators)
{
    form::TimesBox box(form, separators);
    if (!BoxDialog(box, font, dpi).Run(owner)) return std::nullopt;
    return box.Chosen();
}

namespace {

namespace m = form::month;

// The month files the box opens (CSV and workbooks), or the template's CSV.
std::wstring Filter(bool open)
{
    std::string patterns;
    for (const std::string_view p : m::FilePatterns) patterns += (patterns.empty() ? "" : ";") + std::string(p);
    if (!open) patterns = "*.csv";
    std::wstring filter = Wide((open ? std::string(m::FileFilterName) : std::string(m::TemplateFilterName)) + " (" +
                               patterns + ")");
    filter += L'\0';
    filter += Wide(patterns);
    filter += L'\0';
    filter += L'\0';
    return filter;
}

// The system's dialog for a file to open, or to save as.
std::optional<std::wstring> AskForFile(HWND owner, const std::wstring& title, const std::wstring& name, DWORD flags,
                                       bool save)
{
    wchar_t file[MAX_PATH * 4] = {};
    name.copy(file, std::size(file) - 1);
    const std::wstring filter = Filter(!save);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = save ? L"csv" : nullptr;
    dialog.Flags = flags | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return std::nullopt;
    return std::wstring(file);
}

}  // namespace

void MonthFileBox::Run(HWND owner, HFONT font, UINT dpi, const std::wstring& path)
{
    monthfile::MonthFileBox box{std::filesystem::path(path)};
    BoxDialog(box, font, dpi).Run(owner);
}

void MonthFileBox::ChooseAndRun(HWND owner, HFONT font, UINT dpi)
{
    if (const auto file = AskForFile(owner, Wide(m::Title), L"", OFN_FILEMUSTEXIST, false)) Run(owner, font, dpi, *file);
}

void MonthFileBox::SaveTemplate(HWND owner)
{
    const std::wstring title = Wide(m::TemplateItem.substr(0, m::TemplateItem.size() - 3));  // without its "…"
    const auto file = AskForFile(owner, title, Wide(TemplateFileName(TTextEncoding::Utf8)), OFN_OVERWRITEPROMPT, true);
    if (!file) return;
    if (const auto problem = monthfile::SaveTemplate(std::filesystem::path(*file)))
        MessageBoxW(owner, Wide(*problem).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace win32
