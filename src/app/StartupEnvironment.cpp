#include "app/StartupEnvironment.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace StartupEnvironment {

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A folder as the runtime folder must be: a real folder, the user's own,
// that no one else may open.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

}  // namespace

void UseUtf8Characters()
{
    if (IsSet("LC_ALL")) return;  // the user's choice for everything; left alone
    const char* locale = std::setlocale(LC_CTYPE, "");
    const bool utf8 = locale != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    if (!utf8) ::setenv("LC_CTYPE", "C.UTF-8", 1);
}

void NameARuntimeFolder()
{
    if (IsSet("XDG_RUNTIME_DIR")) return;
    const std::string perUser = "/run/user/" + std::to_string(::geteuid());
    const char* home = std::getenv("HOME");
    for (const std::string& candidate : {perUser, std::string(home != nullptr ? home : "")}) {
        if (IsPrivateFolder(candidate)) {
            ::setenv("XDG_RUNTIME_DIR", candidate.c_str(), 1);
            return;
        }
    }
}

}  // namespace StartupEnvironment
