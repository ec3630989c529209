#pragma once
// Level bus: the board effects' announcements. VfxMatchedSignal: the pop effect of one matched
// group started, with the group's entities (the audio answers it). VFXBubblesDroppedSignal: one
// record per dropped bubble. VfxEffectStartedSignal: an effect manager started an effect that runs
// for Duration seconds of game time; the playing animation step waits at least that long.
#include <cstdint>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {
class IRackVfxManager;
}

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

struct VfxEffectStartedSignal {
    qb::bubbleshooter::IRackVfxManager* VfxManager = nullptr;
    float Duration = 0.0f;
};

}  // namespace kq::lib::bubbleshooter::signals
