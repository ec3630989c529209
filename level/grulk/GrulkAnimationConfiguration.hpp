#pragma once
// How the level character reacts: the animation of each shot grade, the charge fraction from which
// the power anticipation plays, the animation after a character-power blast, and the controller
// the metagame uses for the character.
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/grulk/GrulkAnimationParameters.hpp"
#include "level/score/ShotResult.hpp"

namespace kq::qb::bubbleshooter {

struct ShotResultAnimation {
    lib::bubbleshooter::ShotResult ShotResult = lib::bubbleshooter::ShotResult::Fail;
    GrulkAnimationParameters GrulkAnimationParameter = GrulkAnimationParameters::None;
};
QB_JSON_RECORD(ShotResultAnimation, ShotResult, GrulkAnimationParameter)

class GrulkAnimationConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    std::vector<ShotResultAnimation> shotResultAnimations;
    float grulkPowerAnticipationPercentage = 0.5f;
    GrulkAnimationParameters grulkPowerTriggeredAnimation = GrulkAnimationParameters::None;
    std::string metagameAnimatorController;

    float GrulkPowerAnticipationPercentage() const { return grulkPowerAnticipationPercentage; }
    GrulkAnimationParameters GrulkPowerTriggeredAnimation() const { return grulkPowerTriggeredAnimation; }
    const std::string& MetagameAnimatorController() const { return metagameAnimatorController; }

    // The animation of the first entry for that grade; HitNegative when there is none.
    GrulkAnimationParameters GetGrulkAnimationByShotResult(lib::bubbleshooter::ShotResult shotResult) const;

    // Registers the class under "KQ.QB.BubbleShooter.GrulkAnimationConfiguration".
    static void Register(lib::registry::ClassRegistry& registry);
};
QB_JSON_RECORD(GrulkAnimationConfiguration, shotResultAnimations, grulkPowerAnticipationPercentage,
               grulkPowerTriggeredAnimation, metagameAnimatorController)

}  // namespace kq::qb::bubbleshooter
