/*
 * Maps a shot's grade to the character's animation by a linear search of the configured list, and
 * registers the configuration class by name.
 */
#include "level/grulk/GrulkAnimationConfiguration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"

namespace kq::qb::bubbleshooter {

GrulkAnimationParameters GrulkAnimationConfiguration::GetGrulkAnimationByShotResult(
    lib::bubbleshooter::ShotResult shotResult) const {
    // If a grade is listed twice, the earlier entry wins and the later one is never reached.
    for (const auto& entry : shotResultAnimations) {
        if (entry.ShotResult == shotResult) return entry.GrulkAnimationParameter;
    }
    return GrulkAnimationParameters::HitNegative;
}

void GrulkAnimationConfiguration::Register(lib::registry::ClassRegistry& registry) {
    lib::configuration::RegisterConfiguration<GrulkAnimationConfiguration>(
        registry, "KQ.QB.BubbleShooter.GrulkAnimationConfiguration");
}

}  // namespace kq::qb::bubbleshooter
