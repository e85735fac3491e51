// What the built programs carry: the icon, the manifest (the common
// controls of today, a window that scales to each screen's DPI, UTF-8 as
// the code page), and the version resource with the project's version.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Version.h"
#include "win32/Wide.h"

namespace {

// A Linux path of the build, as Wine shows it.
std::wstring WinePath(std::string path)
{
    for (char& c : path) c = c == '/' ? '\\' : c;
    // Wine's drive Z: stands for the Linux root, so /build/a.exe becomes Z:\build\a.exe.
    return Wide("Z:" + path);
}

// Keeps a built program mapped as data for as long as the object lives, so its resources can be
// read without running its code. A failed load leaves a null handle; a test asserts Module()
// before reading, because FindResourceW given null would search the running test program instead.
class Program {
public:
    explicit Program(const char* path)
        : module_(LoadLibraryExW(WinePath(path).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Program()
    {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    HMODULE Module() const { return module_; }

    // The resource's raw bytes, copied by their size rather than up to a null, since a version
    // block holds nulls throughout. A missing resource gives an empty string.
    std::string Resource(LPCWSTR type, LPCWSTR name) const
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr) return {};
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(data, SizeofResource(module_, found));
    }

    std::string VersionString(const wchar_t* key) const
    {
        const std::string block = Resource(MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1));  // RT_VERSION
        if (block.empty()) return {};
        wchar_t* value = nullptr;
        UINT length = 0;
        std::string copy = block;  // VerQueryValue wants writable memory
        // Looks in this one language and code page table only; a string filed under another table
        // comes back empty.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + key;
        if (!VerQueryValueW(copy.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
            return {};
        // The length counts the closing null: "1.2" reports 4 and 3 characters are kept. The test
        // for zero above keeps the subtraction from wrapping.
        return Narrow(std::wstring(value, length - 1));
    }

private:
    HMODULE module_;
};

TEST(ProgramResources, TheWindowHasItsIconManifestAndVersion)
{
    const Program window(WINDOW_EXE);
    ASSERT_NE(window.Module(), nullptr) << WINDOW_EXE;
    HICON icon = static_cast<HICON>(LoadImageW(window.Module(), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr) << "the program's icon";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, so its mask is measured instead.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    DestroyIcon(icon);

    const std::string manifest = window.Resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));  // RT_MANIFEST
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    // Matched as plain text: the element must carry exactly this attribute, with UTF-8 straight
    // after the bracket.
    EXPECT_NE(manifest.find("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8"),
              std::string::npos);
    EXPECT_EQ(window.VersionString(L"ProductVersion"), IPPATSUMARU_VERSION);
    EXPECT_EQ(window.VersionString(L"ProductName"), "サービスコード一発丸");
}

TEST(ProgramResources, TheCommandLineHasItsVersion)
{
    const Program cli(CLI_EXE);
    ASSERT_NE(cli.Module(), nullptr) << CLI_EXE;
    EXPECT_EQ(cli.VersionString(L"ProductVersion"), IPPATSUMARU_VERSION);
    EXPECT_NE(cli.Resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1)).find("UTF-8"), std::string::npos);
}

}  // namespace
