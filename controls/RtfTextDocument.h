// The RTF codec's document model to and from Qt's rich-text document, for the editors that
// show notes and for anything that draws rich text with Qt.
#pragma once

#include <QFont>
#include <QTextCharFormat>

#include "rtf/RtfCodec.h"

class QTextDocument;

namespace lumo::rtf {

// Replaces the content of `target` with the document. Bulleted paragraphs that follow
// each other form one list; a line break inside a paragraph becomes Qt's line separator.
void toTextDocument(const Document& document, QTextDocument& target);

// The document that `source` shows. Every block is a paragraph (an empty editor gives one
// empty paragraph); a block in any list counts as bulleted; text without a size of its
// own takes the size of the document's default font.
Document fromTextDocument(const QTextDocument& source);

// One run's format in Qt's terms, and back (`fallback` supplies the size a format lacks).
QTextCharFormat toCharFormat(const CharFormat& format);
CharFormat fromCharFormat(const QTextCharFormat& format, const QFont& fallback);

}  // namespace lumo::rtf
