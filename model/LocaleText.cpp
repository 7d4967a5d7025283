#include "model/LocaleText.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>

#include "model/FileNames.h"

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

std::string converted(std::string_view utf8, const std::string& codeset) {
    if (utf8.empty()) return {};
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

// The parts of the names' paths that a message shows as their bytes and the conversion would
// change: those that are UTF-8 and not ASCII alone. (A part that is no UTF-8 is shown read as
// GBK, which the conversion gives back as its bytes; an ASCII part and "/" come out as they
// are.) Being UTF-8, a part is found in a text only where a character begins.
std::vector<std::string_view> keptParts(const std::vector<std::string>& names) {
    std::vector<std::string_view> parts;
    for (const std::string& name : names)
        for (std::size_t from = 0; from < name.size();) {
            const std::size_t slash = std::min(name.find('/', from), name.size());
            const std::string_view part = std::string_view(name).substr(from, slash - from);
            if (isUtf8Name(part) &&
                std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                parts.push_back(part);
            from = slash + 1;
        }
    return parts;
}

std::vector<std::string>& commandLineNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

std::string inEncoding(std::string_view utf8, const std::string& codeset, const std::vector<std::string>& names) {
    if (keepsUtf8(codeset)) return std::string(utf8);
    const std::vector<std::string_view> parts = keptParts(names);
    std::string out;
    for (std::size_t at = 0;;) {
        // The first part of a name that the rest of the text shows (the longest that begins there).
        std::size_t first = utf8.size();
        std::size_t length = 0;
        for (std::string_view part : parts) {
            const std::size_t found = utf8.find(part, at);
            if (found != std::string_view::npos && (found < first || (found == first && part.size() > length))) {
                first = found;
                length = part.size();
            }
        }
        out += converted(utf8.substr(at, first - at), codeset);
        if (first == utf8.size()) return out;
        out += utf8.substr(first, length);
        at = first + length;
    }
}

std::string inLocaleEncoding(std::string_view utf8) {
    return inEncoding(utf8, environmentCodeset(), commandLineNames());
}

void setCommandLineNames(std::vector<std::string> names) { commandLineNames() = std::move(names); }

}  // namespace lumo
