#pragma once
// The flights of effects that leave the board: an event collectible to the top bar, and a rescued
// critter down to its mother on the platform, with the material of each colour's baby critter.
// Materials are asset names.
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/vfx/AnimationCurve.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

struct CritterMaterial {
    lib::rack::BubbleColor BubbleColor = lib::rack::BubbleColor::None;
    std::string Material;
};
QB_JSON_RECORD(CritterMaterial, BubbleColor, Material)

class RescueCharacterVfxConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    engine::Vector3 collectibleScaleUpMagnitude{1.0f, 1.0f, 1.0f};
    float collectibleScaleUpDuration = 0.5f;
    tween::Ease rescueScaleUpEasing = tween::Ease::OutBack;
    AnimationCurve collectibleFadeOutEasing = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float collectibleFlightDuration = 2.0f;
    tween::Ease collectibleFlightEasing = tween::Ease::InOutQuart;
    std::vector<CritterMaterial> critterMaterials;
    engine::Vector3 babyCritterDropTargetOffsetFromMother{};
    float babyCritterdropDuration = 0.0f;
    AnimationCurve babyCritterDropVerticalEasing;
    float babyCritterSpawnDelay = 0.0f;
    float babyCritterSwitchLayerDistance = 0.0f;

    // The material of the first entry of that colour, else the first entry's; empty without entries.
    std::string BabyCritterMaterialForColor(lib::rack::BubbleColor color) const;

    // Registers the class under "KQ.QB.BubbleShooter.RescueCharacterVfxConfiguration".
    static void Register(lib::registry::ClassRegistry& registry);
};
QB_JSON_RECORD(RescueCharacterVfxConfiguration, collectibleScaleUpMagnitude, collectibleScaleUpDuration,
               rescueScaleUpEasing, collectibleFadeOutEasing, collectibleFlightDuration, collectibleFlightEasing,
               critterMaterials, babyCritterDropTargetOffsetFromMother, babyCritterdropDuration,
               babyCritterDropVerticalEasing, babyCritterSpawnDelay, babyCritterSwitchLayerDistance)

}  // namespace kq::qb::bubbleshooter
