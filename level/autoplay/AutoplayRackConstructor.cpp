/*
 * Turns the number of visible rows into a range for the collider set, which does the building; a
 * board with fewer rows simply starts at row 0.
 */
#include "level/autoplay/AutoplayRackConstructor.hpp"

#include <algorithm>

namespace kq::qb::bubbleshooter::autoplay {

// rack_ is built from rackConstructionPosition_, so the header has to declare the position first.
AutoplayRackConstructor::AutoplayRackConstructor(const BubbleShooterConfiguration& configuration,
                                                 const lib::rack::IGridManager& gridManager)
    : rack_(configuration, gridManager, rackConstructionPosition_) {}

void AutoplayRackConstructor::ConstructRack(const lib::rack::HexGridModel& model, int rowsToCreate) {
    // With the lowest row at 20 and 14 rows asked for, rows 6 to 20 are built; with it at 5, rows
    // 0 to 5.
    const int lowestRow = model.CurrentLowestRow();
    rack_.Build(model, std::max(lowestRow - rowsToCreate, 0), lowestRow);
}

}  // namespace kq::qb::bubbleshooter::autoplay
