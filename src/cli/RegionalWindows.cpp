/*
 * Asks Windows for the user's thousands separator, as UTF-8, and for the language of messages.
 */
#include <windows.h>

#include "cli/CliMessages.h"
#include "cli/Regional.h"
#include "text/Utf16.h"

std::string UserThousandsSeparator()
{
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    // The length counts the closing null: 0 is a failure, 1 an empty separator, 2 a single comma.
    if (length <= 1) return {};
    return utf16::ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(separator), static_cast<std::size_t>(length - 1)));
}

Language UserLanguage()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese : Language::English;
}
