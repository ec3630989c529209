#pragma once
// Makes the pool's animation groups: each new group gets the configuration's logging switch and one
// new object of every step class of the step order, in order, made through the container. The
// configuration is the one the level's animations manager read and resolved.
#include <memory>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Factory.hpp"
#include "presentation/animation/RackAnimationConfiguration.hpp"
#include "presentation/animation/RackAnimationGroup.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"

namespace kq::qb::bubbleshooter::animation {

// The configuration of the board animations, fetched and resolved; a missing configuration or one
// naming a class that cannot be played is an error (InvalidOperationException) the caller's boot
// reports, also logged.
std::shared_ptr<RackAnimationConfiguration> LoadRackAnimationConfiguration(
    lib::configuration::ConfigsProvider& configs, const lib::registry::ClassRegistry& registry);

class RackAnimationGroupCustomFactory final : public di::IFactory<RackAnimationGroup> {
public:
    using Inject = di::Deps<di::Container&, RackAnimationsManager&>;
    using Interfaces = di::Interfaces<di::IFactory<RackAnimationGroup>>;

    RackAnimationGroupCustomFactory(di::Container& container, const RackAnimationsManager& animations);
    std::unique_ptr<RackAnimationGroup> Create() override;

private:
    di::Container& container_;
    const lib::registry::ClassRegistry& registry_;
    const RackAnimationConfiguration& configuration_;
};

}  // namespace kq::qb::bubbleshooter::animation
