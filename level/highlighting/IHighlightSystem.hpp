#pragma once
// A preview rule: names the cells a predicted shot would affect, reading the board only.
#include "foundation/utils/Generator.hpp"
#include "level/highlighting/HighlightCoordinates.hpp"
#include "level/shot/EntityShotModel.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class IHighlightSystem {
public:
    virtual ~IHighlightSystem() = default;
    // The cells, produced lazily as the sequence is walked. alreadyHighlightedCoordinates is the set
    // of cells named so far, in its current state (it grows while the sequence is walked); it must
    // outlive the walk.
    virtual utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                          const HighlightCoordinates& alreadyHighlightedCoordinates) = 0;
};

}  // namespace kq::lib::bubbleshooter::highlighting::systems
