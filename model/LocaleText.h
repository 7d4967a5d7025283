// The program's messages on a terminal. Text is UTF-8 in memory; a terminal whose locale has
// another encoding (GB18030, GBK) would show the Chinese of a usage or an error as garbage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// `utf8` in the encoding of the person's locale (LC_ALL, LC_CTYPE, LANG), for the terminal.
// Unchanged under a UTF-8 locale, and under the C locale (plain ASCII), whose readers (scripts,
// logs) take the bytes as they come rather than lose every Chinese character. A character the
// encoding lacks is written as the converter approximates it, else "?"; a byte that is not
// UTF-8 (a name as it was given) goes out as it is, and so does a name given on the command
// line (setCommandLineNames).
std::string inLocaleEncoding(std::string_view utf8);

// The same for the encoding named `codeset` (as nl_langinfo(CODESET) names it), where each
// part of a path of `names` that `utf8` shows goes out as the bytes it was given in.
std::string inEncoding(std::string_view utf8, const std::string& codeset, const std::vector<std::string>& names = {});

// The names the person gave on the command line, as the bytes given: a program gives its
// arguments here once, as it starts. A terminal in GB18030 wrote them in GB18030, and only
// those bytes show them as they were typed. A name is shown as its bytes wherever they are
// UTF-8 (model/FileNames.h), and the bytes of many GB18030 names are (缺失 is "ȱʧ"): converted
// as the program's words are, such a name would come out as other characters.
void setCommandLineNames(std::vector<std::string> names);

}  // namespace lumo
