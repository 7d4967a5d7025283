// The character and paragraph formats of a selection in a Qt text document, read and
// applied in the rich edit control's terms (controls/CharFormatRecord.h).
#pragma once

#include <QTextCharFormat>

#include "controls/CharFormatRecord.h"

class QTextCursor;

namespace lumo {

// The selection's character format: a mask bit is set where the whole selection agrees;
// an empty selection gives the format typed text takes. Sizes without a value of their
// own are the document's default font size.
CharFormatRecord selectionCharFormat(const QTextCursor& cursor);

// The Qt format that sets what the record's mask names, to merge into a selection.
QTextCharFormat charFormatModifier(const CharFormatRecord& format);

// The selection's paragraph format (alignment and bullets where the paragraphs agree).
ParaFormatRecord selectionParaFormat(const QTextCursor& cursor);

// Applies the alignment and the bullets that the record's mask names to every paragraph
// the selection touches.
void applyParaFormat(QTextCursor& cursor, const ParaFormatRecord& format);

// Bulleted paragraphs lose their bullets and indent; others become bulleted.
void toggleBullet(QTextCursor& cursor);

}  // namespace lumo
