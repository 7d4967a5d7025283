// The text layer of the PDF files the program writes: what searching and copying find.
//
// Qt's PDF writer tells each glyph's character by asking the font which characters it draws
// with that glyph, and takes the lowest. A CJK font draws 力, 工 and 页 with the same glyph
// as the radicals ⼒ (U+2F12), ⼯ (U+2F2F) and ⻚ (U+2EDA), which come lower, and so the
// text layer reads the radical where the page shows the character. This rewrites the
// characters of the fonts' ToUnicode maps that a caller names: a radical becomes the
// character drawn with the same glyph.
#pragma once

#include <string>
#include <unordered_map>

namespace report {

// Rewrites the ToUnicode maps of a PDF as Qt's writer lays it out (uncompressed maps, one
// cross-reference table): each character found in `readings` is replaced by the one it
// maps to, and the cross-reference table follows the moved objects. Returns false, with
// the bytes as they were, when the file is not laid out so; true otherwise.
bool rewriteTextLayer(std::string& pdf, const std::unordered_map<char32_t, char32_t>& readings);

}  // namespace report
