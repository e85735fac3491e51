/*
 * Runs one month file in a modal dialog and holds the file dialogs that lead to it. The caller's
 * thread owns the window, while a worker thread runs the job and touches no control. The two meet
 * in Box: the worker stores the outcome, then sets a flag, and a timer on the window's side draws
 * the progress and watches that flag. Every run begins by stopping the one before, and the outcome
 * is read only after the worker has been joined.
 */
#include "win32/MonthFileBox.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "batch/BatchTemplate.h"
#include "monthfile/MonthFile.h"
#include "win32/BoxParts.h"
#include "win32/WinLook.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

namespace win32::MonthFileBox {

namespace {

namespace w = monthfile::words;

Observer& CurrentObserver()
{
    static Observer observer;
    return observer;
}

constexpr UINT_PTR PollTimer = 1;

// One dialog's state, shared by the window's thread and the worker. The worker writes outcome and
// finished through a reference, so a Box must neither move nor die while the worker runs. Run
// fills the first three fields by position, so their order matters.
struct Box {
    std::wstring path;
    HFONT font;
    UINT dpi;
    HWND hwnd = nullptr;
    std::unique_ptr<monthfile::MonthFileJob> job;
    std::thread worker;
    std::atomic<bool> finished{false};
    monthfile::Outcome outcome;
    std::filesystem::path result;

    // The worker is joined before any member goes: it uses job, outcome and finished, and
    // destroying a joinable std::thread ends the program.
    ~Box() { Stop(); }

    // Cancel comes before the join, so the wait lasts only until the job gives up, though the
    // calling thread is blocked that long. Without a window, job or worker it does nothing, so it
    // can be called again at any time.
    void Stop()
    {
        if (hwnd != nullptr) KillTimer(hwnd, PollTimer);
        if (job) job->Cancel();
        if (worker.joinable()) worker.join();
    }
};

HWND Add(Box& box, const wchar_t* cls, std::string_view text, DWORD style, const monthfile::Rect& at, int id,
         DWORD exStyle = 0)
{
    return BoxParts::Add(box.hwnd, box.font, box.dpi, cls, text, style,
                         form::Rect{at.left, at.top, at.width, at.height}, id, exStyle);
}

void Build(Box& box)
{
    const monthfile::BoxLayout& at = monthfile::Layout();
    SetWindowTextW(box.hwnd, Wide(w::Title).c_str());
    BoxParts::Place(box.hwnd, at.width, at.height, box.dpi);

    // SS_NOPREFIX keeps an ampersand in the file's name: without it "R&D.csv" would show as
    // "RD.csv" with the D underlined.
    Add(box, L"STATIC", monthfile::Utf8Of(std::filesystem::path(box.path).filename()), SS_LEFT | SS_NOPREFIX, at.file,
        FileText);
    Add(box, L"STATIC", w::EncodingCaption, SS_LEFT, at.encodingCaption, -1);
    // A drop-down's height takes in its open list, so the extra 80 is the room for the items.
    HWND list = Add(box, L"COMBOBOX", "", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                    {at.encoding.left, at.encoding.top, at.encoding.width, at.encoding.height + 80}, EncodingList);
    // The order is a rule: Start casts the chosen index straight to monthfile::Encoding.
    for (const std::string_view item : {w::EncodingAuto, w::EncodingUtf8, w::EncodingCp932})
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    // Setting the selection by message sends no CBN_SELCHANGE, so this does not start a run.
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    // A workbook's text has no encoding to choose.
    EnableWindow(list, !monthfile::IsWorkbookFile(std::filesystem::path(box.path)));
    HWND bar = Add(box, PROGRESS_CLASSW, "", 0, at.progress, ProgressBar);
    // The bar counts in thousandths, so a position of 250 fills a quarter of it.
    SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
    Add(box, L"STATIC", "", SS_LEFT | SS_NOPREFIX, at.count, CountText);
    Add(box, L"EDIT", "", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, at.summary,
        SummaryText, WS_EX_CLIENTEDGE);
    Add(box, L"BUTTON", w::Open, WS_TABSTOP | BS_PUSHBUTTON, at.open, OpenButton);
    Add(box, L"BUTTON", w::OpenFolder, WS_TABSTOP | BS_PUSHBUTTON, at.openFolder, FolderButton);
    Add(box, L"BUTTON", w::Cancel, WS_TABSTOP | BS_PUSHBUTTON, at.closeOrCancel, CloseButton);
}

void Draw(Box& box, const monthfile::BoxPicture& p)
{
    SendMessageW(GetDlgItem(box.hwnd, ProgressBar), PBM_SETPOS, static_cast<WPARAM>(p.bar), 0);
    SetText(GetDlgItem(box.hwnd, CountText), Wide(p.count));
    EnableWindow(GetDlgItem(box.hwnd, OpenButton), p.canOpen);
    EnableWindow(GetDlgItem(box.hwnd, FolderButton), p.canOpen);
    SetText(GetDlgItem(box.hwnd, CloseButton), Wide(p.running ? w::Cancel : w::Close));
}

// Begins a run from the top, for the first reading and for each change of encoding. The old worker
// must be gone before job is replaced, since it runs inside that object.
void Start(Box& box)
{
    box.Stop();
    box.result.clear();
    const auto index = SendMessageW(GetDlgItem(box.hwnd, EncodingList), CB_GETCURSEL, 0, 0);
    // With no selection CB_GETCURSEL gives -1, which is taken as the first item.
    const auto encoding = static_cast<monthfile::Encoding>(index < 0 ? 0 : index);
    box.job = std::make_unique<monthfile::MonthFileJob>(std::filesystem::path(box.path), encoding);
    // Cleared before the thread starts; a flag left from the last run would make the first tick
    // take this run for ended.
    box.finished = false;
    SetText(GetDlgItem(box.hwnd, SummaryText), L"");
    Draw(box, monthfile::RunningPicture(box.job->Now()));
    box.worker = std::thread([&box] {
        box.outcome = box.job->Run();
        // Set after outcome is stored, so whoever sees the flag true also sees the whole outcome.
        box.finished = true;
    });
    SetTimer(box.hwnd, PollTimer, 50, nullptr);
    SetFocus(GetDlgItem(box.hwnd, CloseButton));
}

void Show(Box& box, const monthfile::Outcome& outcome)
{
    // An edit control breaks lines only at a carriage return and line feed pair.
    const monthfile::BoxPicture p = monthfile::EndPicture(outcome, "\r\n");
    Draw(box, p);
    SetText(GetDlgItem(box.hwnd, SummaryText), Wide(p.summary));
    if (p.canOpen) box.result = outcome.result;
    SetFocus(GetDlgItem(box.hwnd, p.canOpen ? OpenButton : CloseButton));
}

// Runs at each tick, about every 50 ms. When the flag is up, the join waits only for the thread's
// last steps, and the timer stops first because a thread can be joined only once.
void Poll(Box& box)
{
    Draw(box, monthfile::RunningPicture(box.job->Now()));
    if (!box.finished) return;
    KillTimer(box.hwnd, PollTimer);
    box.worker.join();
    Show(box, box.outcome);
}

INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* box = reinterpret_cast<Box*>(lParam);
        box->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        Build(*box);
        Start(*box);
        if (CurrentObserver()) CurrentObserver()(hwnd);
        return FALSE;  // the focus is set
    }
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Some messages reach a dialog before WM_INITDIALOG, when no Box is bound yet.
    if (box == nullptr) return FALSE;
    if (message == WM_TIMER && wParam == PollTimer) {
        Poll(*box);
        return TRUE;
    }
    // The close box closes it, stopping the run first.
    if (message == WM_CLOSE) {
        box->Stop();
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case EncodingList:
        // Another encoding is another reading of the same file.
        if (code == CBN_SELCHANGE) Start(*box);
        return TRUE;
    case OpenButton:
        ShellExecuteW(hwnd, L"open", box->result.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return TRUE;
    case FolderButton: {
        // The quotes keep a path with spaces whole, as in /select,"C:\my files\a.csv".
        const std::wstring select = L"/select,\"" + box->result.wstring() + L"\"";
        ShellExecuteW(hwnd, L"open", L"explorer.exe", select.c_str(), nullptr, SW_SHOWNORMAL);
        return TRUE;
    }
    case CloseButton:
    case IDCANCEL:
        // 中止 or Escape while it runs: the run stops, and the box stays
        // to say what came of it (a run that ended just before shows its
        // result).
        if (box->worker.joinable()) {
            // Once Stop has joined the worker it is no longer joinable, so the next press goes on
            // to EndDialog.
            box->Stop();
            Show(*box, box->outcome);
            return TRUE;
        }
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// The month files the box opens (CSV and workbooks), or the template's CSV.
std::wstring Filter(bool open)
{
    // Builds the pairs the system dialog reads: a shown name, a null, the patterns split by
    // semicolons, a null, and one more null to end the list. The nulls are added as single
    // characters because a literal would be cut at its first one.
    std::string patterns;
    for (const std::string_view p : w::FilePatterns) patterns += (patterns.empty() ? "" : ";") + std::string(p);
    if (!open) patterns = "*.csv";
    std::wstring filter = Wide((open ? std::string(w::FileFilterName) : std::string(w::TemplateFilterName)) + " (" +
                               patterns + ")");
    filter += L'\0';
    filter += Wide(patterns);
    filter += L'\0';
    filter += L'\0';
    return filter;
}

// The system's dialog for a CSV file to open, or to save as.
std::optional<std::wstring> AskForFile(HWND owner, const std::wstring& title, const std::wstring& name, DWORD flags,
                                       bool save)
{
    wchar_t file[MAX_PATH * 4] = {};
    // Copies at most 1039 of the 1040 units and adds no terminator; the zeroed array supplies it.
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
    // Zero means a cancel as well as a failure, and both come back as no file.
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return std::nullopt;
    return std::wstring(file);
}

}  // namespace

void SetObserver(Observer observer) { CurrentObserver() = std::move(observer); }

void Run(HWND owner, HFONT font, UINT dpi, const std::wstring& path)
{
    Box box{path, font, dpi};
    BoxParts::Run(owner, Proc, reinterpret_cast<LPARAM>(&box));
}

void ChooseAndRun(HWND owner, HFONT font, UINT dpi)
{
    if (const auto file = AskForFile(owner, Wide(w::Title), L"", OFN_FILEMUSTEXIST, false)) Run(owner, font, dpi, *file);
}

void SaveTemplate(HWND owner)
{
    // The ellipsis is one character but three bytes in UTF-8, so the item's text must end with it.
    const std::wstring title = Wide(w::TemplateItem.substr(0, w::TemplateItem.size() - 3));  // without its "…"
    const auto file = AskForFile(owner, title, Wide(TemplateFileName(TTextEncoding::Utf8)), OFN_OVERWRITEPROMPT, true);
    if (!file) return;
    if (const auto problem = monthfile::SaveTemplate(std::filesystem::path(*file)))
        MessageBoxW(owner, Wide(*problem).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace win32::MonthFileBox
