// lumo-gbk-text IN OUT: writes a UTF-8 text file (LF line ends) as the program's data files
// are kept: GBK with CR LF. Used by the build for the system data that ships. Refuses text
// that would not come back unchanged: bytes that are not UTF-8, characters that GBK
// cannot hold, and CR characters (the line ends are the generator's business).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "model/Text.h"

namespace {

constexpr char32_t kFirstEscape = 0x10FF80;  // how the text module carries a stray byte

int fail(const char* in, int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", in, line, why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-gbk-text IN OUT\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(argv[1], 0, "cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string out;
    int lineNumber = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        ++lineNumber;
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + begin, end - begin);
        if (line.find('\r') != std::string_view::npos) return fail(argv[1], lineNumber, "has a CR character");
        for (std::size_t pos = 0; pos < line.size();) {
            if (lumo::decodeUtf8(line, pos) >= kFirstEscape) return fail(argv[1], lineNumber, "is not UTF-8");
        }
        std::string gbk = lumo::utf8ToGbk(line);
        if (lumo::gbkToUtf8(gbk) != line) return fail(argv[1], lineNumber, "has a character that GBK cannot hold");
        out += gbk;
        out += "\r\n";
        begin = end + 1;
    }

    std::string temp = std::string(argv[2]) + ".tmp";
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file || std::rename(temp.c_str(), argv[2]) != 0) {
        std::remove(temp.c_str());
        return fail(argv[2], 0, "cannot be written");
    }
    return 0;
}
