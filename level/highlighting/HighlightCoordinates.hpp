#pragma once
// A set of offset coordinates in insertion order, flat and reusable: Clear keeps the storage, so a
// set filled again and again at the same size stops touching the heap. Membership is a scan, which
// beats hashing at the few dozen cells a preview names.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::highlighting {

class HighlightCoordinates {
public:
    using const_iterator = std::vector<engine::Vector2Int>::const_iterator;

    // Adds the cell at the end; false when it was already present.
    bool Add(engine::Vector2Int cell) {
        if (Contains(cell)) {
            return false;
        }
        cells_.push_back(cell);
        return true;
    }
    bool Contains(engine::Vector2Int cell) const { return std::find(cells_.begin(), cells_.end(), cell) != cells_.end(); }
    void Clear() { cells_.clear(); }
    std::size_t Count() const { return cells_.size(); }
    bool Empty() const { return cells_.empty(); }
    // The cell at position i of the insertion order; valid while i < Count(), also during a walk
    // that adds cells.
    engine::Vector2Int operator[](std::size_t i) const { return cells_[i]; }

    const_iterator begin() const { return cells_.begin(); }
    const_iterator end() const { return cells_.end(); }

private:
    std::vector<engine::Vector2Int> cells_;
};

}  // namespace kq::lib::bubbleshooter::highlighting
