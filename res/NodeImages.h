// The images of the navigation tree's nodes: index i is the normal image of node type i
// (even) or the selected image of type i - 1 (odd), 50 in all, drawn from res/nodes/.
#pragma once

#include <QIcon>
#include <QImage>

namespace lumo::res {

inline constexpr int kNodeImageCount = 50;

// The image at `index` (null icon outside 0 to 49), drawn at each size it is shown at.
QIcon nodeIcon(int index);
// The image at `index` at `size` pixels (a null image outside 0 to 49).
QImage nodeImage(int index, int size = 16);

}  // namespace lumo::res
