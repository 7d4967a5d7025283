#include "model/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>

namespace lumo {

namespace {

// The encoding of the locale the environment names, asked without changing this program's
// own locale (the number and text modules rely on the C locale).
std::string environmentCodeset() {
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (environment == static_cast<locale_t>(nullptr)) return {};
    const char* codeset = nl_langinfo_l(CODESET, environment);
    std::string name = codeset ? codeset : "";
    freelocale(environment);
    return name;
}

bool keepsUtf8(const std::string& codeset) {
    return codeset.empty() || codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968" ||
           codeset == "ASCII" || codeset == "US-ASCII";
}

}  // namespace

std::string inEncoding(std::string_view utf8, const std::string& codeset) {
    if (keepsUtf8(codeset)) return std::string(utf8);
    iconv_t converter = iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(utf8.data());
    std::size_t left = utf8.size();
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &left, &to, &room);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // A byte that starts no UTF-8 character (EILSEQ) or ends the text half-way (EINVAL).
        out += *in++;
        --left;
    }
    char* to = buffer;
    std::size_t room = sizeof buffer;
    iconv(converter, nullptr, nullptr, &to, &room);  // the shift back, for a stateful encoding
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    iconv_close(converter);
    return out;
}

std::string inLocaleEncoding(std::string_view utf8) { return inEncoding(utf8, environmentCodeset()); }

}  // namespace lumo
