#pragma once
// Level bus: the board effects' announcements the audio answers. VfxMatchedSignal: the pop effect
// of one matched group started, with the group's entities. VFXBubblesDroppedSignal: one record per
// dropped bubble.
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::signals {

struct VfxMatchedSignal {
    std::vector<rack::HexCellEntityPtr> MatchedEntities;
};

// What the drop effect needs of one dropped bubble.
struct VFXDataModel {
    rack::HexCellEntityPtr Entity;
    engine::Vector3 Position;
};

struct VFXBubblesDroppedSignal {
    std::vector<VFXDataModel> BubbleData;
};

}  // namespace kq::lib::bubbleshooter::signals
