/*
 * Turns a match report into rings around the bubble where the match began and pops them outwards
 * once the shot lands. The report handler does the walk over the board and stores the result by
 * centre. The landing handler takes that result out, announces it and schedules one kill step per
 * ring.
 */
#include "presentation/effects/MatchingVfxManager.hpp"

#include <algorithm>

#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/MultiMatchingSystem.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::HexCellEntityPtr;

MatchingVfxManager::MatchingVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                       const VfxManagerConfiguration& vfxConfig, IRackVfxRegistry& registry)
    : RackVfxManagerBase(signalBus, &registry), gridManager_(gridManager), vfxConfig_(vfxConfig) {
    Listen(this, &MatchingVfxManager::OnHitRackTrigger);
}

void MatchingVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                    const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<lib::rack::systems::ColorMatchingSystem>() &&
        system != lib::registry::TypeIdOf<lib::rack::systems::MultiMatchingSystem>()) {
        return;
    }
    if (entities.empty() || entities.front() == nullptr) return;
    const HexCellEntityPtr& centre = entities.front();
    const auto sameCentre = [&centre](const EntitiesDistanceData& data) { return data.CentralEntity() == centre; };
    // While a group waits for its landing, another report with the same centre is ignored.
    if (std::any_of(matchesData_.begin(), matchesData_.end(), sameCentre)) return;

    EntitiesDistanceData data(centre);
    // The centre is left out because it is added as ring 0 directly.
    std::vector<HexCellEntityPtr> unvisited(entities.begin() + 1, entities.end());
    std::vector<HexCellEntityPtr> frontier{centre}, next;
    data.AddEntity(0, centre);
    // Each pass handles one ring. If A is the centre, B touches A, and C touches only B, then B
    // gets 1 and C gets 2. The loop ends when all members are placed or no new ones are reached.
    for (int distance = 1; !frontier.empty() && !unvisited.empty(); ++distance) {
        next.clear();
        for (const HexCellEntityPtr& entity : frontier) {
            for (const HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(entity->CubePosition())) {
                auto member = std::find(unvisited.begin(), unvisited.end(), neighbour);
                if (member == unvisited.end()) continue;
                // Removal marks the member as visited, so it keeps the first and therefore
                // shortest distance found.
                unvisited.erase(member);
                data.AddEntity(distance, neighbour);
                next.push_back(neighbour);
            }
        }
        frontier.swap(next);
    }
    matchesData_.push_back(std::move(data));
}

void MatchingVfxManager::OnHitRackTrigger(const signals::HitRackTriggerSignal& signal) {
    auto found = std::find_if(matchesData_.begin(), matchesData_.end(), [&signal](const EntitiesDistanceData& data) {
        return data.CentralEntity() == signal.Entity;
    });
    if (found == matchesData_.end() || signal.Entity == nullptr) return;
    // Taken out before signals fire, so a repeated landing signal finds no group to pop again.
    const EntitiesDistanceData data = std::move(*found);
    matchesData_.erase(found);

    signalBus_.Fire(signals::VfxMatchedSignal{data.Entities()});
    const float delay = vfxConfig_.rackMatchDistanceDelay;
    AnnounceEffect(delay * static_cast<float>(data.LargestDistance()));
    for (const EntitiesDistanceData::Ring& ring : data.EntitiesByDistance()) {
        // The ring is copied because data is destroyed when this handler returns. With a delay of
        // 0.05, ring 3 pops after 0.15 seconds.
        After(delay * static_cast<float>(ring.first), [this, entities = ring.second] {
            for (const HexCellEntityPtr& entity : entities) Kill(entity);
        });
    }
}

}  // namespace kq::qb::bubbleshooter::effects
