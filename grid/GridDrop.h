// Dragging rows from a grid and dropping them on a grid: what a drop at a row would do.
#pragma once

namespace lumo::grid {

enum class GridDropEffect { None, Copy, Move };

// The effect of dropping the rows selected in the source grid (`selTop` to `selBottom`)
// before `dropRow` of the target (-2: after its last row). On another grid the rows are
// copied. On their own grid Ctrl copies them, except into the selection itself, and no
// Ctrl moves them, except onto themselves or just below them (where nothing would move)
// and after the last row when they end there already.
GridDropEffect DecideDropEffect(bool ownGrid, bool ctrl, int dropRow, int selTop, int selBottom, int rowCount);

// The effect as the owner reads it in VGN_DROP: "DROPEFFECT_MOVE", "DROPEFFECT_COPY" or
// "DROPEFFECT_NONE".
const char* DropEffectText(GridDropEffect effect);

}  // namespace lumo::grid
