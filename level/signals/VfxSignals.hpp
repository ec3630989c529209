#pragma once
// Level bus: the board effects' announcements the audio answers. VfxMatchedSignal: the pop effect
// of one matched group started, with the group's entities. VFXBubblesDroppedSignal: one record per
// dropped bubble.
#include <cstdint>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::signals {

struct VfxMatchedSignal {
    std::vector<rack::HexCellEntityPtr> MatchedEntities;
};

// How an aim-preview highlight shows its cell: not at all, as a cell the shot affects, or as the
// cell the effect starts from.
enum class VFXType : std::int32_t { None = 0, Highlighted = 1, Origin = 2 };

// One cell an effect acts on: a dropped bubble for the drop effect, or a highlight request (its
// entity null for an empty cell).
struct VFXDataModel {
    rack::HexCellEntityPtr Entity;
    engine::Vector3 Position;
    VFXType VfxType = VFXType::None;
};

struct VFXBubblesDroppedSignal {
    std::vector<VFXDataModel> BubbleData;
};

}  // namespace kq::lib::bubbleshooter::signals
