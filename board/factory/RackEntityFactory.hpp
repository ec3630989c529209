#pragma once
// Builds board entities: from a level file's entity record (its own components first, then the
// defaults of its kind where the record has no component of that class), plain bubbles, and
// power-ups.
#include <optional>
#include <stdexcept>
#include <string>

#include "board/BubbleColor.hpp"
#include "board/PowerUpType.hpp"
#include "board/config/EntityDefaultsConfiguration.hpp"
#include "board/config/IConfigurationSource.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "board/levelfile/RackEntityModel.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"

namespace kq::lib::rack {

// A level record that makes no entity (a component that does not resolve or does not read). The
// level load fails as a whole.
class EntityCreationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RackEntityFactory : public di::IInitializable {
public:
    using Interfaces = di::Interfaces<di::IInitializable>;
    RackEntityFactory(const configs::IConfigurationSource& configsProvider, const registry::ClassRegistry& classes);

    // Fetches the entity defaults; called once by the level context. Without them entities get no
    // defaults.
    void Initialize() override;

    // Throws EntityCreationError when a component of the record or of its defaults cannot be made.
    HexCellEntityPtr GetEntity(const qb::level::RackEntityModel& model) const;
    // A bubble: a colour component then the coloured-bubble tag.
    HexCellEntityPtr GetBubble(BubbleColor color) const;
    // A power-up entity with its fixed components; an entity without components for None or an
    // unknown value.
    HexCellEntityPtr GetPowerUpEntity(PowerUpType powerUpType) const;

private:
    HexCellEntityPtr DeserializeModel(const qb::level::RackEntityModel& model) const;
    // The component of model; throws EntityCreationError naming the owner record when it cannot be made.
    std::shared_ptr<components::IComponent> Make(const qb::level::EntityComponentModel& model,
                                                 const qb::level::RackEntityModel& owner) const;

    const configs::IConfigurationSource& configsProvider_;
    const registry::ClassRegistry& classes_;
    std::optional<qb::bubbleshooter::EntityDefaultsConfiguration> config_;
};

}  // namespace kq::lib::rack
