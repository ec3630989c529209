#include "level/gamemodes/BoardCounter.hpp"

#include "board/components/tags/RescueCharacterTag.hpp"
#include "level/signals/EntitiesRemainingSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"

namespace kq::qb::bubbleshooter {

std::int32_t BoardCounter::CountEntities() {
    std::int32_t count = 0;
    for (const auto& entity : gridManager_.GetAllEntities()) {
        (void)entity;
        ++count;
    }
    signalBus_.Fire(lib::bubbleshooter::signals::EntitiesRemainingSignal{count});
    return count;
}

std::int32_t BoardCounter::CountCritters() const {
    std::int32_t count = 0;
    for (const auto& entity : gridManager_.GetAllEntities()) {
        const auto tag = entity ? entity->GetTagComponent() : nullptr;
        if (tag && dynamic_cast<const lib::rack::components::tags::RescueCharacterTag*>(tag.get()) != nullptr) {
            ++count;
        }
    }
    return count;
}

void BoardCounter::DropAllEntities(IRackService& rackService) const {
    lib::rack::systems::ResolvedEntities entities;
    for (const auto& entity : gridManager_.GetAllEntities()) {
        entities.push_back(entity);
    }
    if (!entities.empty()) {
        rackService.DropEntities(entities);
    }
}

GameplayStatus BoardCounter::LoseWhenOutOfBubbles(const HopperManager& hopperManager) {
    if (hopperManager.GotBubbles()) {
        return GameplayStatus::InProgress;
    }
    signalBus_.Fire(lib::bubbleshooter::signals::OutOfBubblesSignal{});
    return GameplayStatus::Lose;
}

}  // namespace kq::qb::bubbleshooter
