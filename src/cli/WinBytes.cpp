/*
 * Reads and writes bytes on Windows handles, keeping the last error code for its wording. The
 * source remembers a disk file's starting position so that it can rewind. The sink finds out at
 * construction whether it faces a console: if so, UTF-8 is turned into UTF-16 and cut characters
 * wait in pending_, otherwise the bytes go out unchanged. Neither class closes its handle.
 */
#include "cli/WinBytes.h"

#include <algorithm>

#include "text/Utf16.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");

std::string DescribeWindowsError(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:  // what Wine reports for a closed pipe
        return "Broken pipe";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    default:
        break;
    }
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer, hence the LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string described = length > 0 ? utf16::ToUtf8(std::u16string_view(reinterpret_cast<char16_t*>(text), length))
                                       : "Windows error " + std::to_string(error);
    if (text != nullptr) LocalFree(text);
    // System messages usually end in a full stop and a line break, which would not fit inside a
    // sentence.
    while (!described.empty() && (described.back() == '\n' || described.back() == '\r' || described.back() == '.'))
        described.pop_back();
    return described;
}

HandleSource::HandleSource(HANDLE handle)
    : handle_(handle)
{
    LARGE_INTEGER here{};
    // A pipe or console has no position to return to, so start_ stays empty and CanRewind says no.
    if (GetFileType(handle_) == FILE_TYPE_DISK && SetFilePointerEx(handle_, LARGE_INTEGER{}, &here, FILE_CURRENT))
        start_ = here;
}

std::optional<std::size_t> HandleSource::Read(char* data, std::size_t size)
{
    DWORD got = 0;
    // ReadFile counts in 32 bits. Without the cap, a size of 4 GiB would be cast to 0 and the
    // empty read would look like the end of the input.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (ReadFile(handle_, data, want, &got, nullptr)) return got;
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the writing end closed: the end of the input
    error_ = error;
    return std::nullopt;
}

bool HandleSource::CanRewind() const { return start_.has_value(); }

bool HandleSource::Rewind()
{
    if (start_ && SetFilePointerEx(handle_, *start_, nullptr, FILE_BEGIN)) return true;
    error_ = start_ ? GetLastError() : ERROR_NOT_SUPPORTED;
    return false;
}

HandleSink::HandleSink(HANDLE handle)
    : handle_(handle)
{
    DWORD mode = 0;
    // GetConsoleMode fails for files and pipes, which tells redirected output from a console.
    console_ = GetConsoleMode(handle_, &mode) != 0;
}

bool HandleSink::Write(std::string_view bytes)
{
    if (error_ != 0) return false;
    if (console_) return WriteToConsole(bytes);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) {
            error_ = GetLastError();
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Whole characters only: a character cut by the end of this write waits
// for the next one.
bool HandleSink::WriteToConsole(std::string_view bytes)
{
    pending_.append(bytes);
    std::size_t whole = pending_.size();
    // Three bytes back is enough, as a UTF-8 character has at most four and a lead byte four back
    // is complete.
    for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
        const auto c = static_cast<unsigned char>(pending_[pending_.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // With E3 81 at the end, the lead is 2 back and needs 3 bytes, so both wait. When 82
        // arrives, need equals back and the character is written.
        if (need > back) whole = pending_.size() - back;
        break;
    }
    const std::u16string text = utf16::FromUtf8(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
        if (!WriteConsoleW(handle_, reinterpret_cast<const wchar_t*>(text.data() + done), chunk, &written, nullptr)) {
            error_ = GetLastError();
            return false;
        }
        // The console may take part of the text, so the next round starts after what it took.
        done += written;
    }
    return true;
}
