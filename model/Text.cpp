#include "model/Text.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "model/GbkTables.h"

namespace lumo {

namespace {

constexpr char32_t kEscapeBase = 0x10FF00;  // + byte value (0x80..0xFF)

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

}  // namespace

bool isAscii(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    std::uint64_t high = 0;  // the top bits of every byte seen, or-ed together
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    high &= 0x8080808080808080u;
    for (; p != end; ++p) high |= static_cast<unsigned char>(*p) & 0x80u;
    return high == 0;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
    if (extra > 0 && pos + extra < s.size()) {
        char32_t cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char t = byte(pos + k);
            if ((t & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (t & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (ok && cp >= minimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            pos += extra + 1;
            return cp;
        }
    }
    ++pos;
    return kEscapeBase + c;  // an invalid byte stands for itself
}

std::string printableText(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp < 0x20 || cp == 0x7F || (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF)) {
            const unsigned byte = cp < 0x80 ? cp : cp - kEscapeBase;
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
        } else {
            out.append(utf8, start, i - start);
        }
    }
    return out;
}

namespace {

// A GBK byte becomes at most four bytes of UTF-8 (a byte that stands for itself).
constexpr std::size_t kMaxUtf8PerGbkByte = 4;

using gbk::kLeadCount;
using gbk::kLeadFirst;
using gbk::kTrailCount;
using gbk::kTrailFirst;

// The number of ASCII bytes at the start of eight bytes read as one word (8 when they all are).
inline unsigned asciiInWord(std::uint64_t word) {
    const std::uint64_t high = word & 0x8080808080808080u;
    if (high == 0) return 8;
    if constexpr (std::endian::native == std::endian::little) return static_cast<unsigned>(std::countr_zero(high)) / 8;
    else return static_cast<unsigned>(std::countl_zero(high)) / 8;
}

// Copies ASCII at `p` (the same bytes in GBK and in UTF-8) to `out` and moves both past what it
// copied: at least the byte at `p`, which is ASCII, and up to the next byte that is not. Eight
// bytes are read and stored at once while eight are left (the caller's room at `out` is at
// least the bytes left at `p`), so that numbers, codes and formulas, which are ASCII, and the
// ASCII parts of names are not copied byte by byte.
inline void copyAscii(const unsigned char*& p, const unsigned char* end, char*& out) {
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        std::memcpy(out, &word, 8);
        const unsigned n = asciiInWord(word);
        p += n;
        out += n;
        if (n < 8) return;
    }
    while (p != end && *p < 0x80) *out++ = static_cast<char>(*p++);
}

// Writes the UTF-8 form of `gbk` at `out`, which has room for kMaxUtf8PerGbkByte bytes per
// byte of it; returns the end.
char* putGbkAsUtf8(char* out, std::string_view gbk) {
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const auto* const end = p + gbk.size();
    while (p != end) {
        const unsigned c = *p;
        if (c < 0x80) {
            copyAscii(p, end, out);
            continue;
        }
        // A lead and a trail byte in their ranges (a difference out of range is a large
        // unsigned number) that make a character.
        if (end - p >= 2 && c - kLeadFirst < kLeadCount && p[1] - kTrailFirst < kTrailCount) {
            const gbk::Utf8Form& form = gbk::kDecode[(c - kLeadFirst) * kTrailCount + (p[1] - kTrailFirst)];
            if (form.length != 0) {
                // Four bytes written, as many kept as the character has: two bytes of GBK have
                // room for eight.
                std::memcpy(out, &form, 4);
                out += form.length;
                p += 2;
                continue;
            }
        }
        out = putUtf8(out, c == 0x80 && gbk::kSingle80 != 0 ? gbk::kSingle80 : kEscapeBase + c);
        ++p;
    }
    return out;
}

// Writes the GBK bytes of a code point of the basic plane, or "?" where GBK has none.
inline char* putGbkCode(char* out, char32_t cp) {
    const std::uint16_t code = gbk::kEncode[cp];
    if (code == 0) {
        *out = '?';
        return out + 1;
    }
    // Both bytes written, the second kept unless the code is the single byte 0x80: the
    // character took two or more bytes in UTF-8, which leaves room for them.
    out[0] = static_cast<char>(code & 0xFF);
    out[1] = static_cast<char>(code >> 8);
    return out + ((code & 0xFF) == 0x80 ? 1 : 2);
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    // The texts of records are short: they are converted on the stack and the string is made
    // once, of its size. A long text is converted in place and trimmed.
    constexpr std::size_t kShort = 64;
    if (gbk.size() <= kShort) {
        char buffer[kShort * kMaxUtf8PerGbkByte];
        return std::string(buffer, putGbkAsUtf8(buffer, gbk));
    }
    if (isAscii(gbk)) return std::string(gbk);
    std::string out(gbk.size() * kMaxUtf8PerGbkByte, '\0');
    out.resize(static_cast<std::size_t>(putGbkAsUtf8(out.data(), gbk) - out.data()));
    out.shrink_to_fit();
    return out;
}

std::string utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    appendGbk(out, utf8);
    return out;
}

void appendGbk(std::string& out, std::string_view utf8) {
    // No character takes more bytes in GBK than in UTF-8, so the room of the UTF-8 is enough.
    const std::size_t at = out.size();
    out.resize(at + utf8.size());
    out.resize(static_cast<std::size_t>(writeGbk(out.data() + at, utf8) - out.data()));
}

char* writeGbk(char* out, std::string_view utf8) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    for (const unsigned char* p = begin; p != end;) {
        const unsigned c = *p;
        if (c < 0x80) {
            copyAscii(p, end, out);
            continue;
        }
        // The forms that are always characters are decoded here as decodeUtf8 would: a lead
        // of E1..EF except ED (whose forms include the surrogates; E0 has forms that are too
        // long) and two continuation bytes, the form of every Chinese character; a lead of
        // C2..DF and one continuation byte.
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            out = putGbkCode(out, (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu));
            p += 3;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            out = putGbkCode(out, (c & 0x1Fu) << 6 | (p[1] & 0x3Fu));
            p += 2;
            continue;
        }
        std::size_t pos = static_cast<std::size_t>(p - begin);
        const char32_t cp = decodeUtf8(utf8, pos);
        p = begin + pos;
        if (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF) *out++ = static_cast<char>(cp - kEscapeBase);
        else if (cp <= 0xFFFF) out = putGbkCode(out, cp);
        else *out++ = '?';
    }
    return out;
}

std::u32string charactersOutsideGbk(std::string_view utf8) {
    std::u32string found;
    if (isAscii(utf8)) return found;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp < 0x80 || (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF)) continue;
        if (cp <= 0xFFFF && gbk::kEncode[cp] != 0) continue;
        if (found.find(cp) == std::u32string::npos) found += cp;
    }
    return found;
}

namespace {

// Characters that show as nothing or as a blank: named by their code, so that the person can
// tell what to remove from a pasted text.
bool isInvisible(char32_t cp) {
    return cp <= 0xA0 || (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) ||
           (cp >= 0x205F && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp >= 0xE0000;
}

}  // namespace

std::string outsideGbkRefusal(std::string_view utf8) {
    const std::u32string found = charactersOutsideGbk(utf8);
    if (found.empty()) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string names;
    for (const char32_t cp : found) {
        names += "“";
        if (isInvisible(cp)) {
            std::string code;
            for (char32_t v = cp; v != 0 || code.size() < 4; v >>= 4) code.insert(code.begin(), kHex[v & 0xF]);
            names += "U+" + code;
        } else {
            appendUtf8(names, cp);
        }
        names += "”";
    }
    return names + "不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。";
}

std::size_t gbkLength(std::string_view utf8) {
    if (isAscii(utf8)) return utf8.size();
    return utf8ToGbk(utf8).size();
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimSpace(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace lumo
