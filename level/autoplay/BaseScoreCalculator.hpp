#pragma once
// Scores a candidate shot from the board's reports while the shot is resolved on a copy: the
// removed entities by their kind, and per entity damaged, recoloured by a colour copier, or lost to
// spikes or the lowest-row limit. Subscribe SystemResolved to the resolution manager's report event.
#include <cstdint>

#include "board/resolution/SystemResolvedEvent.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/autoplay/AutoplayConfiguration.hpp"

namespace kq::qb::bubbleshooter::autoplay {

class BaseScoreCalculator {
public:
    explicit BaseScoreCalculator(AutoplayGameModeSettings settings) : settings_(std::move(settings)) {}

    // One report of a board rule: (the rule's exact class, the entities it reported).
    void SystemResolved(lib::registry::TypeId system, const lib::rack::systems::ResolvedEntities& entities);
    void Add(std::int32_t score) { score_ += score; }
    void ResetScore() { score_ = 0; }
    std::int32_t Score() const { return score_; }

private:
    AutoplayGameModeSettings settings_;
    std::int32_t score_ = 0;
};

}  // namespace kq::qb::bubbleshooter::autoplay
