#pragma once
// The level effects' tuning as far as the level's effect helpers read it: the highlight and rescue
// sub-configurations and the delay of the pop wave per world unit from the impact point. The
// effect service's own fields (board push, drops, score labels, ...) join this record with it.
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/vfx/HighlightVfxConfiguration.hpp"
#include "level/vfx/RescueCharacterVfxConfiguration.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class VfxManagerConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    HighlightVfxConfiguration highlightVfxConfiguration;
    RescueCharacterVfxConfiguration rescueCharacterVfxConfiguration;
    float rackMatchDistanceDelay = 0.0f;

    // Effects start later the farther a cell is from where the shot hit: the distance between the
    // two positions times rackMatchDistanceDelay.
    float GetMatchDelay(engine::Vector3 cellPosition, engine::Vector3 impactPosition) const {
        return engine::Vector3::Distance(cellPosition, impactPosition) * rackMatchDistanceDelay;
    }

    // Registers the class under "KQ.QB.BubbleShooter.VfxManagerConfiguration".
    static void Register(lib::registry::ClassRegistry& registry);
};
QB_JSON_RECORD(VfxManagerConfiguration, highlightVfxConfiguration, rescueCharacterVfxConfiguration,
               rackMatchDistanceDelay)

}  // namespace kq::qb::bubbleshooter
