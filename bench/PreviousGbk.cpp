// The GBK conversions as they were before they were rewritten for speed, kept as the
// reference the document benchmark measures the conversions of model/Text.h against: tables
// of code page 936 built when first used, an ASCII run copied eight bytes at a time, a table
// lookup for every other character.
#include "bench/PreviousGbk.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "model/GbkTables.h"
#include "model/Text.h"

namespace lumo::bench::previous {

namespace {

constexpr char32_t kEscapeBase = 0x10FF00;  // + byte value (0x80..0xFF)
constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;  // the lead byte of a double-byte code
constexpr unsigned kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;

// Writes the UTF-8 form of a code point at `out`; returns the end.
char* putUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// A character of the basic plane in UTF-8: one to three bytes and their count, four bytes
// in all, so that a conversion copies it whole and keeps `length` of it.
struct Utf8Form {
    char bytes[3];
    unsigned char length;  // 0: no character
};
static_assert(sizeof(Utf8Form) == 4);

// The two directions of code page 936 as tables, in the layout the conversions had: a code
// point's double-byte code with the lead byte high (0x0080 the single byte). Taken from the
// program's tables (model/GbkTables.h), which hold the same pairs; how the tables are made
// does not change the pace of the conversions.
struct GbkTables {
    std::vector<Utf8Form> decodeUtf8;      // double-byte code -> its character, length 0 where none
    std::vector<std::uint16_t> encodeBmp;  // code point -> double-byte code (or 0x00XX for
                                           // the single byte 0x80), 0 where none
    char32_t single80 = gbk::kSingle80;    // what the single byte 0x80 decodes to, if anything

    GbkTables() : decodeUtf8(std::size(gbk::kDecode)), encodeBmp(0x10000, 0) {
        for (std::size_t i = 0; i < decodeUtf8.size(); ++i) {
            std::memcpy(decodeUtf8[i].bytes, gbk::kDecode[i].bytes, 3);
            decodeUtf8[i].length = gbk::kDecode[i].length;
        }
        for (std::size_t cp = 0; cp < encodeBmp.size(); ++cp) {
            const std::uint16_t code = gbk::kEncode[cp];
            encodeBmp[cp] = (code & 0xFF) == 0x80 ? 0x80 : static_cast<std::uint16_t>((code & 0xFF) << 8 | code >> 8);
        }
    }
};

const GbkTables& tables() {
    static const GbkTables t;
    return t;
}

bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// A GBK byte becomes at most four bytes of UTF-8 (a byte that stands for itself).
constexpr std::size_t kMaxUtf8PerGbkByte = 4;

// Copies the run of ASCII at `p` to `out` (the same bytes in GBK and in UTF-8), eight bytes at
// a time while the text lasts: numbers, codes and formulas are ASCII, and so is much of a name.
// Leaves `p` and `out` after the run.
inline void copyAsciiRun(const unsigned char*& p, const unsigned char* end, char*& out) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080u) break;
        std::memcpy(out, &word, 8);
        p += 8;
        out += 8;
    }
    while (p != end && *p < 0x80) *out++ = static_cast<char>(*p++);
}

// Writes the UTF-8 form of `gbk` at `out`, which has room for kMaxUtf8PerGbkByte bytes per
// byte of it; returns the end.
char* putGbkAsUtf8(char* out, std::string_view gbk) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(gbk.data());
    const auto* const end = begin + gbk.size();
    const GbkTables* t = nullptr;  // looked up at the first byte that needs it
    for (const unsigned char* p = begin; p != end;) {
        const unsigned c = *p;
        if (c < 0x80) {
            copyAsciiRun(p, end, out);
            continue;
        }
        if (!t) t = &tables();
        if (c >= kLeadFirst && c <= kLeadLast && end - p >= 2) {
            const unsigned trail = p[1];
            if (trail >= kTrailFirst && trail <= kTrailLast) {
                const Utf8Form& form = t->decodeUtf8[(c - kLeadFirst) * kTrailCount + (trail - kTrailFirst)];
                if (form.length != 0) {
                    // Four bytes written, as many kept as the character has: two bytes of GBK
                    // have room for eight.
                    std::memcpy(out, &form, 4);
                    out += form.length;
                    p += 2;
                    continue;
                }
            }
        }
        out = putUtf8(out, c == 0x80 && t->single80 != 0 ? t->single80 : kEscapeBase + c);
        ++p;
    }
    return out;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    // The texts of records are short: they are converted on the stack and the string is made
    // once, of its size. A long text is converted in place and trimmed.
    constexpr std::size_t kShort = 256;
    if (gbk.size() <= kShort) {
        char buffer[kShort * kMaxUtf8PerGbkByte];
        return std::string(buffer, putGbkAsUtf8(buffer, gbk));
    }
    std::string out(gbk.size() * kMaxUtf8PerGbkByte, '\0');
    out.resize(static_cast<std::size_t>(putGbkAsUtf8(out.data(), gbk) - out.data()));
    out.shrink_to_fit();
    return out;
}

char* writeGbk(char* out, std::string_view utf8) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    const std::uint16_t* encode = nullptr;  // the table, looked up at the first character that needs it
    for (const unsigned char* p = begin; p != end;) {
        const unsigned c = *p;
        if (c < 0x80) {
            copyAsciiRun(p, end, out);
            continue;
        }
        if (!encode) encode = tables().encodeBmp.data();
        char32_t cp;
        if ((c & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
            (cp = (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu)) >= 0x800 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            // The three-byte form of a Chinese character, decoded here as decodeUtf8 would.
            p += 3;
        } else {
            std::size_t pos = static_cast<std::size_t>(p - begin);
            cp = lumo::decodeUtf8(utf8, pos);
            p = begin + pos;
        }
        if (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF) {
            *out++ = static_cast<char>(cp - kEscapeBase);
        } else if (cp <= 0xFFFF && encode[cp] != 0) {
            const std::uint16_t code = encode[cp];
            if (code > 0xFF) *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code & 0xFF);
        } else {
            *out++ = '?';
        }
    }
    return out;
}

}  // namespace lumo::bench::previous
