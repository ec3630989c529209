#pragma once
// Fired after the previews of a predicted shot: the cells to highlight, or null when none. The data
// is a read-only view of the highlight manager's one reused set: the next prediction replaces its
// content, so a listener that needs the cells later copies them.
#include "level/highlighting/HighlightCoordinates.hpp"

namespace kq::lib::bubbleshooter::signals {

struct HighlightResolvedSignal {
    const highlighting::HighlightCoordinates* HighlightingData = nullptr;
};

}  // namespace kq::lib::bubbleshooter::signals
