// Sets the Japanese texts of a Windows Installer package through the
// Installer's own API: the package builder available on Linux writes no
// text outside ASCII. The database's code page is set to 932 first (the
// Installer's _ForceCodepage import), then each text is written by an
// UPDATE, and the database committed.
//   msi-texts PACKAGE.msi TEXTS.txt
// TEXTS.txt (UTF-8): lines "TABLE<TAB>KEY COLUMN<TAB>KEY<TAB>COLUMN<TAB>TEXT";
// the table "_Summary" sets a summary property by its number.

// The Installer's macros (MSIDBOPEN_TRANSACT) in their wide form.
#define UNICODE
#define _UNICODE
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

int Fail(const char* what, UINT code)
{
    std::fprintf(stderr, "msi-texts: %s failed (%u)\n", what, code);
    return 1;
}

struct Handle {
    MSIHANDLE h = 0;
    ~Handle()
    {
        if (h != 0) MsiCloseHandle(h);
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: msi-texts PACKAGE.msi TEXTS.txt\n");
        return 2;
    }
    std::ifstream texts(argv[2], std::ios::binary);
    if (!texts) return Fail("reading the texts", 0);

    // The code page first, as an import of the Installer's own pseudo-table.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring idt = std::wstring(folder) + L"codepage.idt";
    {
        std::ofstream page(idt.c_str(), std::ios::binary);
        page << "\r\n\r\n932\t_ForceCodepage\r\n";
    }
    Handle db;
    UINT r = MsiOpenDatabaseW(argv[1], MSIDBOPEN_TRANSACT, &db.h);
    if (r != ERROR_SUCCESS) return Fail("opening the package", r);
    r = MsiDatabaseImportW(db.h, folder, L"codepage.idt");
    DeleteFileW(idt.c_str());
    if (r != ERROR_SUCCESS) return Fail("setting the code page", r);

    std::string line;
    while (std::getline(texts, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '\t');) f.push_back(part);
        if (f.size() != 5) return Fail(("a line of the texts: " + line).c_str(), 0);
        if (f[0] == "_Summary") {
            Handle info;
            r = MsiGetSummaryInformationW(db.h, nullptr, 20, &info.h);
            if (r != ERROR_SUCCESS) return Fail("opening the summary", r);
            MsiSummaryInfoSetPropertyW(info.h, 1, VT_I2, 932, nullptr, nullptr);  // its code page
            r = MsiSummaryInfoSetPropertyW(info.h, static_cast<UINT>(std::stoi(f[3])), VT_LPSTR, 0, nullptr,
                                           Wide(f[4]).c_str());
            if (r != ERROR_SUCCESS) return Fail("setting a summary text", r);
            r = MsiSummaryInfoPersist(info.h);
            if (r != ERROR_SUCCESS) return Fail("keeping the summary", r);
            continue;
        }
        const std::wstring query =
            L"UPDATE `" + Wide(f[0]) + L"` SET `" + Wide(f[3]) + L"` = ? WHERE `" + Wide(f[1]) + L"` = ?";
        Handle view, record;
        r = MsiDatabaseOpenViewW(db.h, query.c_str(), &view.h);
        if (r != ERROR_SUCCESS) return Fail(("preparing " + line).c_str(), r);
        record.h = MsiCreateRecord(2);
        MsiRecordSetStringW(record.h, 1, Wide(f[4]).c_str());
        MsiRecordSetStringW(record.h, 2, Wide(f[2]).c_str());
        r = MsiViewExecute(view.h, record.h);
        if (r != ERROR_SUCCESS) return Fail(("writing " + line).c_str(), r);
    }
    r = MsiDatabaseCommit(db.h);
    if (r != ERROR_SUCCESS) return Fail("committing", r);
    return 0;
}
