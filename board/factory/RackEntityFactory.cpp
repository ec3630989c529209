/*
 * Turns level records, bubble colours and power-up kinds into entities that are not yet placed in
 * a cell. A record goes through two passes: its own components are made first, then the tag found
 * among them selects a list of defaults that fills the gaps. Initialize has to run before
 * GetEntity for those defaults to apply. Bubbles and power-ups are assembled directly and use
 * neither the configuration nor the class registry.
 */
#include "board/factory/RackEntityFactory.hpp"

#include "board/components/BombComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/ClearScreenComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/tags/ClearVisibleRackTag.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColorRemoverTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::rack {

using namespace components;

// Both arguments are kept as references, so they must outlive the factory.
RackEntityFactory::RackEntityFactory(const configs::IConfigurationSource& configsProvider,
                                     const registry::ClassRegistry& classes)
    : configsProvider_(configsProvider), classes_(classes) {}

void RackEntityFactory::Initialize() {
    config_ = configs::GetConfiguration<qb::bubbleshooter::EntityDefaultsConfiguration>(configsProvider_, classes_);
    // The component lists are read through the registry here, once, before GetEntity asks for
    // them.
    if (config_) config_->Deserialize(classes_);
}

std::shared_ptr<IComponent> RackEntityFactory::Make(const qb::level::EntityComponentModel& model,
                                                    const qb::level::RackEntityModel& owner) const {
    std::shared_ptr<IComponent> out = model.Deserialize(classes_);
    // A null result becomes an exception, so callers can use the component without checking it,
    // and a half-built entity is released as the exception passes.
    if (out == nullptr) {
        throw EntityCreationError("Cannot create component " + model.ToString() + " of entity " + owner.ToString());
    }
    return out;
}

HexCellEntityPtr RackEntityFactory::DeserializeModel(const qb::level::RackEntityModel& model) const {
    auto entity = std::make_shared<HexCellEntity>();
    for (const qb::level::EntityComponentModel& componentModel : model.ComponentModels) {
        entity->AddComponent(Make(componentModel, model));  // a second component of one class is refused; the first stays
    }
    return entity;
}

HexCellEntityPtr RackEntityFactory::GetEntity(const qb::level::RackEntityModel& model) const {
    HexCellEntityPtr entity = DeserializeModel(model);
    if (!config_) return entity;
    // The tag is looked up only after the record's own components are in, because it decides which
    // defaults apply.
    const std::vector<qb::level::EntityComponentModel>* defaults = config_->GetComponents(entity->GetTagComponent().get());
    if (defaults == nullptr) return entity;
    for (const qb::level::EntityComponentModel& componentModel : *defaults) {
        // The default is built before the presence check because its exact class is known only
        // from the object. A default that cannot be made therefore throws even when the record
        // already has that class.
        std::shared_ptr<IComponent> component = Make(componentModel, model);
        // The record wins: if it holds a BombComponent with Radius 3 and the default has Radius 2,
        // the entity keeps 3.
        if (!entity->HasComponent(component)) entity->AddComponent(component);
    }
    return entity;
}

HexCellEntityPtr RackEntityFactory::GetBubble(BubbleColor color) const {
    auto entity = std::make_shared<HexCellEntity>();
    // The entity is still empty, so the add cannot be refused as a duplicate and the returned
    // pointer can be used at once.
    entity->AddComponent<BubbleColorComponent>()->Color = color;
    entity->AddComponent<tags::ColoredBubbleTag>();
    return entity;
}

HexCellEntityPtr RackEntityFactory::GetPowerUpEntity(PowerUpType powerUpType) const {
    auto entity = std::make_shared<HexCellEntity>();
    switch (powerUpType) {
        case PowerUpType::ColorBomb:
            entity->AddComponent<tags::ColorBombTag>();
            entity->AddComponent<RecolorComponent>()->Radius = 2;
            entity->AddComponent<BombComponent>()->Radius = 2;
            entity->AddComponent<TargetComponent>();
            break;
        case PowerUpType::ColorRemover:
            entity->AddComponent<tags::ColorRemoverTag>();
            entity->AddComponent<DestroyColorComponent>()->Count = 500;
            entity->AddComponent<TargetComponent>();
            break;
        case PowerUpType::ClearVisibleRack:
            entity->AddComponent<tags::ClearVisibleRackTag>();
            entity->AddComponent<ClearScreenComponent>();
            entity->AddComponent<TargetComponent>();
            break;
        // Unlike the three kinds above, this one gets no TargetComponent.
        case PowerUpType::MultiMatcher:
            entity->AddComponent<tags::MultiMatcherTag>();
            entity->AddComponent<MultiMatchComponent>();
            break;
        default:
            break;
    }
    return entity;
}

}  // namespace kq::lib::rack
