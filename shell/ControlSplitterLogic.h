// What a control splitter of a dialog decides: how far its bar may be dragged and where
// the controls on its two sides go afterwards. One axis only: x for a vertical bar (the
// controls left and right of it), y for a horizontal one (above and below).
//
// Spans are half-open pixel ranges [begin, end) in one coordinate system (the dialog's).
#pragma once

#include <vector>

namespace lumo::shell {

struct Span {
    int begin = 0;
    int end = 0;
    int size() const { return end - begin; }
    bool operator==(const Span&) const = default;
};

struct SplitterRange {
    int lowest = 0;   // the bar's near edge may not go below this
    int highest = 0;  // its far edge may not go beyond this
    // Whether a drag may start: there is room between the two limits.
    bool canDrag() const { return lowest < highest; }
};

// The limits of a drag: the near edge of the parent's client area and of each first item
// plus the first minimum, the far edges of the client area and of each second item minus
// the second minimum.
SplitterRange splitterRange(Span client, const std::vector<Span>& first, const std::vector<Span>& second,
                            int firstMinimum, int secondMinimum);

// The offset that keeps `bar` moved by `offset` within the range.
int clampOffset(Span bar, int offset, const SplitterRange& range);

// After the bar came to rest: each first item keeps its near edge and ends one pixel before
// the bar; each second item keeps its far edge and begins one pixel after it.
void fitToBar(Span bar, std::vector<Span>& first, std::vector<Span>& second);

}  // namespace lumo::shell
