/*
 * Turns each resolution report into points by the exact class of the reporting system, and ignores
 * systems it has no rule for. Points pile up across reports until ResetScore is called, so scores
 * of separate shots need a reset between them.
 */
#include "level/autoplay/BaseScoreCalculator.hpp"

#include "board/systems/ColorCopySystem.hpp"
#include "board/systems/DamageSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/LowestRowLimitSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"

namespace kq::qb::bubbleshooter::autoplay {

void BaseScoreCalculator::SystemResolved(lib::registry::TypeId system,
                                         const lib::rack::systems::ResolvedEntities& entities) {
    namespace systems = lib::rack::systems;
    using lib::registry::TypeIdOf;
    const AutoplayEntityScoreConfiguration& scores = settings_.EntityScoreConfig();
    const auto count = static_cast<std::int32_t>(entities.size());
    if (system == TypeIdOf<systems::EntityCleanupSystem>()) {
        // What the shot finally removed, by kind.
        for (const lib::rack::HexCellEntityPtr& entity : entities) {
            // Null entries are skipped here, while the branches below multiply by the plain entity
            // count.
            if (entity) Add(scores.GetScore(*entity));
        }
    } else if (system == TypeIdOf<systems::DamageSystem>()) {
        // Every entity hit counts, destroyed or only damaged.
        Add(scores.DamageScore() * count);
    } else if (system == TypeIdOf<systems::ColorCopySystem>()) {
        // The score is per entity: with a ColorCopyScore of 5, a report of three entities adds 15.
        Add(scores.ColorCopyScore() * count);
    } else if (system == TypeIdOf<systems::SpikeHazardSystem>() || system == TypeIdOf<systems::LowestRowLimitSystem>()) {
        Add(scores.SelfDestructScore() * count);
    }
}

}  // namespace kq::qb::bubbleshooter::autoplay
