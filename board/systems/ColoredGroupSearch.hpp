#pragma once
// The breadth-first search behind colour matching, one entity per step: the root first whatever its
// colour, then each direct neighbour not yet examined that matches the colour. An entity's
// neighbours are read when the step after it is taken, so a lazy walk sees the grid as it is then.
// Each entity is examined once (by identity, so one placed in two cells counts once); resolved
// entities are not left out.
//
// The work lists are kept between searches, so a warm search allocates nothing; a search that runs
// to its end lets go of every entity it held.
#include <cstddef>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/grid/IGridManager.hpp"

namespace kq::lib::rack::systems {

class ColoredGroupSearch {
public:
    // Starts a new search from root (any earlier one is dropped).
    void Start(HexCellEntityPtr root);
    // The next entity of the group, or null when the group is complete.
    HexCellEntityPtr Next(const IGridManager& gridManager, BubbleColor color);

private:
    // Adds the entity to the examined set; false when it was examined before.
    bool Examine(const HexCellEntity* entity);
    void Reset();

    std::vector<HexCellEntityPtr> queue_;  // found, in order; entries before head_ have been handed out
    std::size_t head_ = 0;
    // Examined entities, open addressing over a power-of-two table; null marks a free slot.
    std::vector<const HexCellEntity*> examined_;
    std::size_t examinedCount_ = 0;
};

}  // namespace kq::lib::rack::systems
