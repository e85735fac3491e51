/*
 * Finds the user's thousands separator and message language on POSIX. The first needs the
 * process-wide locale switched for a moment, so no other thread should depend on the locale
 * meanwhile; the second reads environment variables alone.
 */
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "cli/CliMessages.h"
#include "cli/Regional.h"
#include "text/Utf8.h"

std::string UserThousandsSeparator()
{
    // Copied, because later setlocale calls may overwrite the returned text.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const char* separator = std::localeconv()->thousands_sep;
    std::string utf8;
    if (separator != nullptr) {
        std::mbstate_t state{};
        const char* p = separator;
        const char* const end = separator + std::strlen(separator);
        while (p < end) {
            wchar_t wc = 0;
            const std::size_t used = std::mbrtowc(&wc, p, static_cast<std::size_t>(end - p), &state);
            // mbrtowc reports bad or cut sequences as huge values, so one comparison catches both.
            if (used == 0 || used > static_cast<std::size_t>(end - p)) break;  // unreadable: no separator
            utf8::Append(utf8, static_cast<char32_t>(wc));
            p += used;
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
    return utf8;
}

Language UserLanguage()
{
    // The first of these that is set names the language of messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. LANG=ja_JP.UTF-8 gives Japanese, unless LC_ALL=C
        // comes first.
        if (value == nullptr || *value == '\0') continue;
        return std::strncmp(value, "ja", 2) == 0 ? Language::Japanese : Language::English;
    }
    return Language::English;
}
