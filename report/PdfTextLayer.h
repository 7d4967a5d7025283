// The text layer of the PDF files the program writes: what searching and copying find.
//
// Qt's PDF writer tells each glyph's character by asking the font which characters it draws
// with that glyph, and takes the lowest. A CJK font draws 力, 工 and 页 with the same glyph
// as the radicals ⼒ (U+2F12), ⼯ (U+2F2F) and ⻚ (U+2EDA), which come lower, and so the
// text layer reads the radical where the page shows the character. This rewrites the
// characters of the fonts' ToUnicode maps that a caller names: a radical becomes the
// character drawn with the same glyph.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace report {

// The rewrite of a PDF's ToUnicode maps as Qt's writer lays them out (uncompressed maps, one
// cross-reference table): each character found in the readings is replaced by the one it
// maps to, and the cross-reference table follows the moved objects. It is planned on the
// bytes and then made in place, in one pass over them, so that a long report's PDF is held
// once and its rewrite takes time in proportion to its size.
class TextLayerRewrite {
public:
    // Plans the rewrite of `pdf`; false when the file is not laid out so (nothing is to be
    // done then).
    bool plan(std::string_view pdf, const std::unordered_map<char32_t, char32_t>& readings);
    // The size of the file rewritten.
    std::size_t rewrittenSize() const { return rewrittenSize_; }
    // Rewrites the planned file in place: `bytes` holds it (`size` bytes, those it was planned
    // on) and room for at least rewrittenSize() bytes.
    void apply(char* bytes, std::size_t size) const;

    // A change of the file: `length` bytes at `pos` become `text`.
    struct Edit {
        std::size_t pos, length;
        std::string text;
    };

private:
    std::vector<Edit> edits_;             // sorted by place, none overlapping
    std::vector<std::size_t> offsets_;    // the objects' offsets in the table, 0 for a free entry
    std::vector<long long> shiftBefore_;  // the bytes the edits before each one add
    std::size_t entries_ = 0;             // where the table's entries start
    std::size_t rewrittenSize_ = 0;
    long long shiftAt(std::size_t offset) const;
};

// Rewrites the ToUnicode maps of a PDF as Qt's writer lays it out (see TextLayerRewrite), in
// the bytes themselves: `pdf` is a string or a byte array (size(), data(), resize()), grown
// where it lies as far as the system can, so that the file is not copied. Returns false, with
// the bytes as they were, when the file is not laid out so; true otherwise.
template <class Bytes>
bool rewriteTextLayer(Bytes& pdf, const std::unordered_map<char32_t, char32_t>& readings) {
    using Size = decltype(pdf.size());
    const std::size_t size = static_cast<std::size_t>(pdf.size());
    TextLayerRewrite rewrite;
    if (!rewrite.plan(std::string_view(pdf.data(), size), readings)) return false;
    if (rewrite.rewrittenSize() > size) pdf.resize(static_cast<Size>(rewrite.rewrittenSize()));
    rewrite.apply(pdf.data(), size);
    pdf.resize(static_cast<Size>(rewrite.rewrittenSize()));
    return true;
}

}  // namespace report
