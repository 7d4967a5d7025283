// The program's messages on a terminal. Text is UTF-8 in memory; a terminal whose locale has
// another encoding (GB18030, GBK) would show the Chinese of a usage or an error as garbage.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// `utf8` in the encoding of the person's locale (LC_ALL, LC_CTYPE, LANG), for the terminal.
// Unchanged under a UTF-8 locale, and under the C locale (plain ASCII), whose readers (scripts,
// logs) take the bytes as they come rather than lose every Chinese character. A character the
// encoding lacks is written as the converter approximates it, else "?"; a byte that is not
// UTF-8 (a name as it was given) goes out as it is.
std::string inLocaleEncoding(std::string_view utf8);

// The same for the encoding named `codeset` (as nl_langinfo(CODESET) names it).
std::string inEncoding(std::string_view utf8, const std::string& codeset);

}  // namespace lumo
