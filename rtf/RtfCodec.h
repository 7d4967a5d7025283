// Rich text (RTF) in and out of a small document model.
//
// The budget's notes and the rich-text boxes of the reports are stored as RTF. This codec
// reads the part of RTF that they use (paragraphs with alignment and bullets, runs with
// font, size, bold, italic, underline, strike-out and colour) and writes it back the way a
// Chinese word processor does: code page 936, GBK bytes as \'hh, \uN for characters that
// GBK cannot hold. Groups it does not know are skipped. An RTF file comes from outside, so
// reading is bounded: in size, in group nesting and in the lengths of control words.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::rtf {

// Input the reader refuses; the message says why, in the estimator's words.
class RtfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Align { Left, Centre, Right, Justify };

struct CharFormat {
    std::string font;            // face name (UTF-8); empty: the reader's default font
    int halfPoints = 24;         // size in half points, as RTF counts it (24 = 12 pt)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB; none: the automatic text colour

    bool operator==(const CharFormat&) const = default;
};

// A stretch of text in one format. The text is UTF-8; "\n" stands for a line break inside
// the paragraph and "\t" for a tab.
struct Run {
    std::string text;
    CharFormat format;

    bool operator==(const Run&) const = default;
};

struct Paragraph {
    Align align = Align::Left;
    bool bullet = false;
    std::vector<Run> runs;

    bool operator==(const Paragraph&) const = default;
};

struct Document {
    std::vector<Paragraph> paragraphs;

    bool operator==(const Document&) const = default;
};

// Limits of the reader.
inline constexpr std::size_t kMaxInputBytes = 32u << 20;  // 32 MB
inline constexpr int kMaxNesting = 200;                   // open groups at one time

// RTF is a byte format. A model string that holds RTF (the budget's notes) is UTF-8 in
// memory and GBK in the file, so the bytes to read are the stored ones: utf8ToGbk(text).
// What write() gives is ASCII and can be stored as it is.

// Reads RTF. Throws RtfError for input that is not RTF or exceeds the limits. A file cut
// short is read as far as it goes (an estimator would rather see the text it has).
Document read(std::string_view bytes);

// Writes RTF (ASCII bytes only) that read() gives back as the same document.
std::string write(const Document& document);

// The document's text: paragraphs end with "\n", as a text editor would save them.
std::string plainText(const Document& document);

// Appends text to a paragraph, joining it to the last run when that has the same format.
void appendText(Paragraph& paragraph, std::string_view text, const CharFormat& format);

// True when the bytes begin like RTF ("{\rtf", after blanks): what a caller checks before
// treating stored notes as plain text.
bool looksLikeRtf(std::string_view bytes);

}  // namespace lumo::rtf
