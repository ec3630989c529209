/*
 * Chooses bubbles on screen and converts them into power bubbles of the type last set up. Each
 * round of a spawn gathers candidates, picks one or creates a bubble, and converts it before the
 * next round looks at the board. Picks share one generator, so an added, removed or reordered draw
 * shifts all the later ones.
 */
#include "level/grulkpowers/GrulkPowersService.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/IGrulkPowerGroupComponent.hpp"
#include "board/components/qb/GrulkPowerPlacementComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "level/signals/EntityViewDisableRendererSignal.hpp"
#include "level/signals/GrulkPowerConfigUpdatedSignal.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"

namespace kq::qb::bubbleshooter::grulkpowers {

namespace s = lib::bubbleshooter::signals;
using lib::rack::HexCellEntityPtr;

GrulkPowersService::GrulkPowersService(lib::configuration::ConfigsProvider& configsProvider, di::SignalBus& signalBus,
                                       lib::rack::IGridManager& gridManager,
                                       lib::rack::RackEntityFactory& rackEntityFactory,
                                       IEntityViewCreator& rackViewManager,
                                       lib::rack::ISeededRandomizerSource& seedProviderService,
                                       const lib::registry::ClassRegistry& classes)
    : configuration_(configsProvider.Get<GrulkPowersConfiguration>()),
      signalBus_(signalBus),
      gridManager_(gridManager),
      rackEntityFactory_(rackEntityFactory),
      rackViewManager_(rackViewManager),
      seedProviderService_(seedProviderService),
      classes_(classes) {}

// Replaces the generator, so picks start again from the beginning of the seeded sequence. The
// colour and charge count are only passed on in the signal; later spawns use the stored type.
void GrulkPowersService::SetupGrulkPower(GrulkPowerType powerType, lib::rack::BubbleColor color, int bubblesToCharge) {
    powerType_ = powerType;
    random_ = seedProviderService_.CreateRandomizer(true);
    signalBus_.Fire(s::GrulkPowerConfigUpdatedSignal{powerType, color, bubblesToCharge});
}

// The count must be above zero; callers check that their list is not empty before drawing.
int GrulkPowersService::NextIndex(int count) {
    // Without a set-up the picks still come from the level seed.
    if (!random_) random_ = seedProviderService_.CreateRandomizer(true);
    return random_->Next(0, count);
}

// Rejects entities with no tag or another tag. The group check keeps a bubble that already carries
// a power component from being chosen again, including one converted earlier in the same spawn.
bool GrulkPowersService::PossibleSpawnEntitiesPredicate(const HexCellEntityPtr& entity) {
    const auto tag = entity->GetTagComponent();
    if (!tag || !std::dynamic_pointer_cast<lib::rack::components::tags::ColoredBubbleTag>(tag)) return false;
    return !entity->HasComponentGroup<lib::rack::components::IGrulkPowerGroupComponent>();
}

std::vector<HexCellEntityPtr> GrulkPowersService::SpawnGrulkPower(int amount) {
    std::vector<HexCellEntityPtr> result;
    for (int i = 0; i < amount; ++i) {
        // Gathered afresh each round, since the previous conversion may have changed who
        // qualifies. With one marked and one unmarked bubble and an amount of 3, the marked one
        // goes first, then the unmarked one, then a new bubble, provided the conversion adds a
        // component of the power group.
        std::vector<HexCellEntityPtr> candidates;
        for (const auto& entity : gridManager_.GetAllEntitiesOnScreen(&PossibleSpawnEntitiesPredicate)) {
            candidates.push_back(entity);
        }
        std::vector<HexCellEntityPtr> preferred;
        for (const auto& entity : candidates) {
            if (entity->HasComponent<qb::rack::components::GrulkPowerPlacementComponent>()) preferred.push_back(entity);
        }
        HexCellEntityPtr entity;
        if (!preferred.empty()) {
            entity = preferred[static_cast<size_t>(NextIndex(static_cast<int>(preferred.size())))];
        } else if (!candidates.empty()) {
            entity = candidates[static_cast<size_t>(NextIndex(static_cast<int>(candidates.size())))];
        } else {
            entity = CreateEntityForGrulkPower();
        }
        // No candidate and no free cell: the round adds nothing, so the result can be shorter than
        // the amount.
        if (!entity) continue;
        ConvertToGrulkPower(entity, powerType_);
        result.push_back(entity);
    }
    // One signal carries the whole batch, sent after the last conversion.
    if (!result.empty()) signalBus_.Fire(s::GrulkPowerSpawnSignal{result});
    return result;
}

HexCellEntityPtr GrulkPowersService::CreateEntityForGrulkPower() {
    std::vector<engine::Vector2Int> cells;
    for (const auto& cell : gridManager_.GetAllOffsetCoordsOnScreen(true)) {
        bool hasNeighbour = false;
        // The neighbour list can hold nulls, so its size alone does not show that the cell touches
        // an entity.
        for (const auto& neighbour : gridManager_.GetNeighbouringEntities(cell)) {
            if (neighbour) hasNeighbour = true;
        }
        if (hasNeighbour) cells.push_back(cell);
    }
    if (cells.empty()) return nullptr;
    const auto cell = cells[static_cast<size_t>(NextIndex(static_cast<int>(cells.size())))];
    auto bubble = rackEntityFactory_.GetBubble(lib::rack::BubbleColor::Rainbow);
    // The bubble gets its cell before its view is created, and the renderer signal follows because
    // it concerns that view.
    gridManager_.SetEntity(cell, bubble);
    rackViewManager_.CreateEntityView(bubble);
    signalBus_.Fire(s::EntityViewDisableRendererSignal{bubble});
    return bubble;
}

void GrulkPowersService::ConvertToGrulkPower(const HexCellEntityPtr& entity, GrulkPowerType type) {
    if (configuration_) {
        // Powers are built from level 0. Components are deserialised anew on each call, so two
        // power bubbles do not share them.
        for (auto& component : configuration_->GetComponents(type, 0, classes_)) entity->AddComponent(component);
    }
    auto color = entity->GetComponent<lib::rack::components::BubbleColorComponent>();
    // An entity without a colour component gets one, so every converted bubble ends up rainbow,
    // even when there is no configuration to add components from.
    if (!color) color = entity->AddComponent<lib::rack::components::BubbleColorComponent>();
    color->Color = lib::rack::BubbleColor::Rainbow;
}

}  // namespace kq::qb::bubbleshooter::grulkpowers
