/*
 * Takes the colour of the entity that was hit and walks the on-screen entities from the bottom up,
 * yielding those of that colour until the count is reached.
 */
#include "level/highlighting/systems/DestroyColorHighlightSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/GateComponent.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

namespace {

// An entity without a gate counts as not closed.
bool GateClosed(const rack::HexCellEntity& entity) {
    const auto gate = entity.GetComponent<rack::components::GateComponent>();
    return gate != nullptr && !gate->Open;
}

}  // namespace

utils::Generator<engine::Vector2Int> DestroyColorHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                          const HighlightCoordinates&) {
    // A reference is enough across yields, because the by-value shotModel lives in the coroutine
    // frame.
    const rack::HexCellEntityPtr& target = shotModel.CollidedEntity;
    const auto remover = shotModel.ShotEntity->GetComponent<rack::components::DestroyColorComponent>();
    if (target == nullptr || !rack::components::extensions::HasColor(target) ||
        target->HasComponent<rack::components::FogOfWarComponent>() || remover == nullptr || GateClosed(*target)) {
        co_return;
    }
    const rack::BubbleColor color = rack::components::extensions::GetColor(target);
    int yielded = 0;
    // The order decides who is left out: with a Count of 3 and five matches, the three lowest are
    // named. The hit bubble gets no priority and may be missing.
    for (const rack::HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreenFromBottomUp()) {
        const auto entityColor = entity->GetComponent<rack::components::BubbleColorComponent>();
        if (entityColor == nullptr || entityColor->Color != color ||
            entity->HasComponent<rack::components::FogOfWarComponent>() || GateClosed(*entity)) {
            continue;
        }
        co_yield entity->OffsetPosition();
        if (++yielded >= remover->Count) {
            co_return;
        }
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems
