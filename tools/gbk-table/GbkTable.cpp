// Writes the tables of code page 936 (GBK) that model/Text.cpp converts with, as a C++
// source, from the system's converter (iconv), when the program is built:
//   lumo-gbk-table OUTPUT.cpp
// Only pairs that survive the trip both ways are kept, so that decoding and re-encoding always
// gives the original bytes. The tables are in the program from its start: no converter is
// opened, and nothing is built, when the first text is converted.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <string>
#include <vector>

#include "model/GbkTables.h"

namespace {

// The ranges of the tables the program declares.
using lumo::gbk::kLeadFirst;
using lumo::gbk::kLeadLast;
using lumo::gbk::kTrailCount;
using lumo::gbk::kTrailFirst;
using lumo::gbk::kTrailLast;

iconv_t toUcs, fromUcs;

// The one code point that `n` bytes of GBK decode to, if they decode to one.
bool toCodePoint(const unsigned char* in, std::size_t n, char32_t& cp) {
    char inBuf[2];
    std::memcpy(inBuf, in, n);
    unsigned char outBuf[16];
    char* ip = inBuf;
    char* op = reinterpret_cast<char*>(outBuf);
    std::size_t il = n, ol = sizeof outBuf;
    iconv(toUcs, nullptr, nullptr, nullptr, nullptr);
    if (iconv(toUcs, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return false;
    if (sizeof outBuf - ol != 4) return false;
    cp = outBuf[0] | outBuf[1] << 8 | outBuf[2] << 16 | static_cast<char32_t>(outBuf[3]) << 24;
    return true;
}

// The GBK bytes of a code point at `out` (room for 4); their number, 0 where there are none.
std::size_t fromCodePoint(char32_t cp, unsigned char* out) {
    unsigned char inBuf[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                              static_cast<unsigned char>(cp >> 16), static_cast<unsigned char>(cp >> 24)};
    char* ip = reinterpret_cast<char*>(inBuf);
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 4, ol = 4;
    iconv(fromUcs, nullptr, nullptr, nullptr, nullptr);
    if (iconv(fromUcs, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return 0;
    return 4 - ol;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-gbk-table OUTPUT.cpp\n");
        return 2;
    }
    toUcs = iconv_open("UTF-32LE", "CP936");
    fromUcs = iconv_open("CP936", "UTF-32LE");
    if (toUcs == reinterpret_cast<iconv_t>(-1) || fromUcs == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "lumo-gbk-table: the system has no converter for code page 936 (GBK)\n");
        return 1;
    }
    std::vector<char32_t> decode((kLeadLast - kLeadFirst + 1) * kTrailCount, 0);
    std::vector<std::uint16_t> encode(0x10000, 0);
    unsigned char seq[2];
    unsigned char back[4];
    for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (unsigned trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            if (trail == 0x7F) continue;
            seq[0] = static_cast<unsigned char>(lead);
            seq[1] = static_cast<unsigned char>(trail);
            char32_t cp = 0;
            if (!toCodePoint(seq, 2, cp) || cp < 0x80 || cp > 0xFFFF) continue;
            if (fromCodePoint(cp, back) != 2 || back[0] != seq[0] || back[1] != seq[1]) continue;
            decode[(lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst)] = cp;
            if (encode[cp] == 0) encode[cp] = static_cast<std::uint16_t>(trail << 8 | lead);
        }
    }
    char32_t single80 = 0;
    seq[0] = 0x80;
    char32_t cp = 0;
    if (toCodePoint(seq, 1, cp) && cp >= 0x80 && cp <= 0xFFFF && fromCodePoint(cp, back) == 1 && back[0] == 0x80 &&
        encode[cp] == 0) {
        single80 = cp;
        encode[cp] = 0x80;
    }
    iconv_close(toUcs);
    iconv_close(fromUcs);

    std::ostringstream out;
    out << "// Written by lumo-gbk-table from the system's converter when the program was built.\n"
           "#include \"model/GbkTables.h\"\n\nnamespace lumo::gbk {\n\n"
           "const Utf8Form kDecode[kLeadCount * kTrailCount] = {";
    for (std::size_t i = 0; i < decode.size(); ++i) {
        out << (i % 8 == 0 ? "\n   " : "");
        const char32_t c = decode[i];
        if (c == 0) {
            out << " {},";
        } else if (c < 0x800) {
            out << " {{" << (0xC0 | (c >> 6)) << ", " << (0x80 | (c & 0x3F)) << "}, 2},";
        } else {
            out << " {{" << (0xE0 | (c >> 12)) << ", " << (0x80 | ((c >> 6) & 0x3F)) << ", " << (0x80 | (c & 0x3F))
                << "}, 3},";
        }
    }
    out << "\n};\n\nconst std::uint16_t kEncode[0x10000] = {";
    for (std::size_t i = 0; i < encode.size(); ++i) out << (i % 16 == 0 ? "\n   " : "") << ' ' << encode[i] << ',';
    out << "\n};\n\nconst char32_t kSingle80 = " << static_cast<unsigned long>(single80) << ";\n\n}  // namespace lumo::gbk\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) {
        std::fprintf(stderr, "lumo-gbk-table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
