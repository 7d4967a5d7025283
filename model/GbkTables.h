// The tables of code page 936 (GBK) that model/Text.cpp converts with. Their source is
// written by tools/gbk-table from the system's converter when the program is built; only
// pairs that survive the trip both ways are in them.
#pragma once

#include <cstdint>

namespace lumo::gbk {

constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;   // the lead byte of a double-byte code
constexpr unsigned kTrailFirst = 0x40, kTrailLast = 0xFE;  // its trail byte (never 0x7F)
constexpr unsigned kLeadCount = kLeadLast - kLeadFirst + 1;
constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;

// A character of the basic plane in UTF-8: two or three bytes and their count, four bytes in
// all, so that a conversion copies it whole and keeps `length` of it.
struct Utf8Form {
    unsigned char bytes[3];
    unsigned char length;  // 0: no character
};
static_assert(sizeof(Utf8Form) == 4);

// Double-byte code (lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst) -> its character.
extern const Utf8Form kDecode[kLeadCount * kTrailCount];
// Code point of the basic plane -> its GBK bytes as they are written, the first in the low
// byte: a lead and a trail byte, or the single byte 0x80 with 0 behind it (no lead byte is
// 0x80); 0 where there are none.
extern const std::uint16_t kEncode[0x10000];
// What the single byte 0x80 decodes to, 0 if nothing.
extern const char32_t kSingle80;

}  // namespace lumo::gbk
