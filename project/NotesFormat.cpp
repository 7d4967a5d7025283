/*
 * Derives button states from a selection's format record and builds the records to apply. The mask
 * tells which attributes the record settles, so each state function tests has() before it reads a
 * value.
 */
#include "project/NotesFormat.h"

namespace lumo::project {

int effectState(const CharFormatRecord& selection, std::uint32_t effect) {
    if (!selection.has(effect)) return kIndeterminate;
    return selection.on(effect) ? kChecked : kUnchecked;
}

CharFormatRecord toggledEffect(const CharFormatRecord& selection, std::uint32_t effect) {
    CharFormatRecord format;
    format.mask = effect;
    const bool on = selection.has(effect) ? !selection.on(effect) : true;
    format.effects = on ? effect : 0;
    return format;
}

int alignmentState(const ParaFormatRecord& selection, int alignment) {
    if (!selection.has(PFM_ALIGNMENT)) return kIndeterminate;
    return selection.alignment == alignment ? kChecked : kUnchecked;
}

int bulletState(const ParaFormatRecord& selection) {
    if (!selection.has(PFM_NUMBERING)) return kIndeterminate;
    return selection.numbering == PFN_BULLET ? kChecked : kUnchecked;
}

CharFormatRecord notesTypingFormat() {
    CharFormatRecord format;
    // The effect bits are in the mask while effects is 0, so the format switches them off instead
    // of leaving them as they are. 240 twips are 12 points.
    format.mask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    format.faceName = "Times New Roman";
    format.heightTwips = 240;
    format.effects = 0;
    return format;
}

}  // namespace lumo::project
