/*
 * Holds the tuning of two flights, the collectible's scale-up, fade and flight and the baby
 * critter's drop, together with a table that maps bubble colours to critter materials. Apart from
 * the table lookup it is plain data. The lookup always gives an answer, falling back to the first
 * entry and then to an empty name.
 */
#pragma once
// Flights of event collectibles to the top bar and of rescued critters to their mother.
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"

namespace kq::qb::bubbleshooter {

struct CritterMaterial {
    // The member has the same name as its type and hides it inside the struct, so the type is
    // written with its namespace.
    lib::rack::BubbleColor BubbleColor = lib::rack::BubbleColor::None;
    std::string Material;  // material asset name
};
QB_JSON_RECORD(CritterMaterial, BubbleColor, Material)

class RescueCharacterVfxConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    engine::Vector3 collectibleScaleUpMagnitude = engine::Vector3::One();
    float collectibleScaleUpDuration = 0.5f;
    tween::Ease rescueScaleUpEasing = tween::Ease::OutBack;
    lib::curves::AnimationCurve collectibleFadeOutEasing;
    float collectibleFlightDuration = 2.0f;
    tween::Ease collectibleFlightEasing = tween::Ease::InOutQuart;
    // Order matters: the first entry doubles as the fallback material, and of two entries with the
    // same colour only the earlier one is used.
    std::vector<CritterMaterial> critterMaterials;
    engine::Vector3 babyCritterDropTargetOffsetFromMother{};
    float babyCritterdropDuration = 0.0f;
    lib::curves::AnimationCurve babyCritterDropVerticalEasing;
    float babyCritterSpawnDelay = 0.0f;
    float babyCritterSwitchLayerDistance = 0.0f;

    // The material of the first entry of that colour, else the first entry's (empty without any).
    std::string BabyCritterMaterialForColor(lib::rack::BubbleColor color) const {
        for (const auto& entry : critterMaterials)
            if (entry.BubbleColor == color) return entry.Material;
        // With entries red then blue, asking for green returns red's material. The empty check
        // must come first, since front() on an empty vector is undefined.
        return critterMaterials.empty() ? std::string{} : critterMaterials.front().Material;
    }
};
QB_JSON_RECORD(RescueCharacterVfxConfiguration, collectibleScaleUpMagnitude, collectibleScaleUpDuration,
               rescueScaleUpEasing, collectibleFadeOutEasing, collectibleFlightDuration, collectibleFlightEasing,
               critterMaterials, babyCritterDropTargetOffsetFromMother, babyCritterdropDuration,
               babyCritterDropVerticalEasing, babyCritterSpawnDelay, babyCritterSwitchLayerDistance)

}  // namespace kq::qb::bubbleshooter
