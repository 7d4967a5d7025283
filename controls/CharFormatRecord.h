// The character and paragraph formats that the rich-text editors, the format bar and the
// notes page exchange, in the rich edit control's terms: a mask says which members are
// uniform over the selection (or are to be applied), the effects hold the on/off values.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// Mask bits of a character format.
inline constexpr std::uint32_t CFM_BOLD = 0x00000001;
inline constexpr std::uint32_t CFM_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFM_CHARSET = 0x08000000;
inline constexpr std::uint32_t CFM_FACE = 0x20000000;
inline constexpr std::uint32_t CFM_COLOR = 0x40000000;
inline constexpr std::uint32_t CFM_SIZE = 0x80000000;
// Effect bits.
inline constexpr std::uint32_t CFE_BOLD = 0x00000001;
inline constexpr std::uint32_t CFE_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFE_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFE_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFE_AUTOCOLOR = 0x40000000;
// The character set of Chinese text (GB2312), which every face of the notes carries.
inline constexpr int GB2312_CHARSET = 134;
// A face name holds at most 31 bytes (GBK) and its terminator.
inline constexpr std::size_t kFaceNameBytes = 32;

struct CharFormatRecord {
    std::uint32_t mask = 0;
    std::uint32_t effects = 0;
    int heightTwips = 0;      // CFM_SIZE: the size in twips (points x 20)
    std::uint32_t colour = 0;  // CFM_COLOR: 0xRRGGBB, unless CFE_AUTOCOLOR is among the effects
    int charset = 0;          // CFM_CHARSET
    std::string faceName;     // CFM_FACE, UTF-8

    bool has(std::uint32_t bits) const { return (mask & bits) == bits; }
    bool on(std::uint32_t effect) const { return (effects & effect) != 0; }
};

// Mask bits and values of a paragraph format.
inline constexpr std::uint32_t PFM_STARTINDENT = 0x00000001;
inline constexpr std::uint32_t PFM_OFFSET = 0x00000004;
inline constexpr std::uint32_t PFM_ALIGNMENT = 0x00000008;
inline constexpr std::uint32_t PFM_NUMBERING = 0x00000020;
inline constexpr int PFN_BULLET = 1;
inline constexpr int PFA_LEFT = 1;
inline constexpr int PFA_RIGHT = 2;
inline constexpr int PFA_CENTER = 3;
inline constexpr int PFA_JUSTIFY = 4;

struct ParaFormatRecord {
    std::uint32_t mask = 0;
    int numbering = 0;    // PFM_NUMBERING: PFN_BULLET or 0
    int startIndent = 0;  // PFM_STARTINDENT, twips
    int offset = 0;       // PFM_OFFSET, twips
    int alignment = PFA_LEFT;  // PFM_ALIGNMENT

    bool has(std::uint32_t bits) const { return (mask & bits) == bits; }
};

// The text cut to at most `maxBytes` bytes in GBK, never inside a character: the fixed
// fields of the records (face names, option keys and texts) were counted that way.
std::string truncateGbk(std::string_view utf8, std::size_t maxBytes);

}  // namespace lumo
