/*
 * Works out a drag's limits, the clamped offset and the resting places from plain numbers, without
 * widgets.
 */
#include "shell/ControlSplitterLogic.h"

#include <algorithm>

namespace lumo::shell {

SplitterRange splitterRange(Span client, const std::vector<Span>& first, const std::vector<Span>& second,
                            int firstMinimum, int secondMinimum) {
    SplitterRange range{client.begin + firstMinimum, client.end - secondMinimum};
    for (const Span& item : first) range.lowest = std::max(range.lowest, item.begin + firstMinimum);
    for (const Span& item : second) range.highest = std::min(range.highest, item.end - secondMinimum);
    return range;
}

int clampOffset(Span bar, int offset, const SplitterRange& range) {
    const int least = range.lowest - bar.begin;
    const int most = range.highest - bar.end;
    // A bar wider than the room: std::clamp is undefined with its limits reversed. Otherwise, a
    // bar at [100, 104) in the range 30 to 370 may go from -70 to 266.
    if (least > most) return 0;
    return std::clamp(offset, least, most);
}

void fitToBar(Span bar, std::vector<Span>& first, std::vector<Span>& second) {
    for (Span& item : first) item.end = bar.begin - 1;
    for (Span& item : second) item.begin = bar.end + 1;
}

}  // namespace lumo::shell
