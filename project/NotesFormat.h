// What the notes page's format buttons decide without a window: the state a button shows for
// the selection's format (checked, unchecked, or indeterminate where the selection mixes),
// the format a character-effect button applies, and the format new notes are typed in.
#pragma once

#include <cstdint>

#include "controls/CharFormatRecord.h"

namespace lumo::project {

inline constexpr int kUnchecked = 0, kChecked = 1, kIndeterminate = 2;

// Bold, italic, underline or strike-out over the selection.
int effectState(const CharFormatRecord& selection, std::uint32_t effect);
// Pressing an effect's button: a selection uniform in the effect gets it inverted, a mixed
// one gets it set; only that effect is applied.
CharFormatRecord toggledEffect(const CharFormatRecord& selection, std::uint32_t effect);
// An alignment button (PFA_LEFT, PFA_CENTER, PFA_RIGHT) over the selection's paragraphs.
int alignmentState(const ParaFormatRecord& selection, int alignment);
int bulletState(const ParaFormatRecord& selection);
// Times New Roman, 12 points, no effect.
CharFormatRecord notesTypingFormat();

}  // namespace lumo::project
