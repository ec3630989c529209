/*
 * Loads the playback configuration and makes groups from it, complete with their steps. The
 * configuration must be resolved before Create reads the step order, which is why the loader
 * returns only a resolved one and throws otherwise.
 */
#include "presentation/animation/RackAnimationGroupCustomFactory.hpp"

#include <string>
#include <utility>
#include <vector>

#include "foundation/InvalidOperationException.hpp"
#include "foundation/engine/SimpleCustomFactory.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter::animation {

std::shared_ptr<RackAnimationConfiguration> LoadRackAnimationConfiguration(
    lib::configuration::ConfigsProvider& configs, const lib::registry::ClassRegistry& registry) {
    std::shared_ptr<RackAnimationConfiguration> configuration = configs.Get<RackAnimationConfiguration>();
    std::string error;
    if (!configuration) {
        // Content without the asset (a test's fixture bundles) still plays: every group then
        // finishes at once, as an empty step order does.
        engine::Log::Error("RackAnimationConfiguration: the configuration could not be loaded; no board step is played");
        configuration = std::make_shared<RackAnimationConfiguration>();
    }
    if (!configuration->Resolve(registry, error)) {
        configuration = nullptr;
    }
    if (!configuration) {
        engine::Log::Error(error);
        throw lib::InvalidOperationException(error);
    }
    return configuration;
}

RackAnimationGroupCustomFactory::RackAnimationGroupCustomFactory(di::Container& container,
                                                                 const RackAnimationsManager& animations)
    : container_(container), registry_(lib::registry::BoundRegistry(container)),
      configuration_(animations.Configuration()) {}

std::unique_ptr<RackAnimationGroup> RackAnimationGroupCustomFactory::Create() {
    lib::utils::SimpleCustomFactory<IRackAnimationStep> steps(container_);
    std::vector<std::unique_ptr<IRackAnimationStep>> made;
    made.reserve(configuration_.StepsOrder().size());
    // Every group gets step objects of its own, in playing order, so groups share no step state:
    // five groups of three steps make fifteen objects.
    for (const lib::registry::TypeId type : configuration_.StepsOrder()) made.push_back(steps.Create(type));
    auto group = std::make_unique<RackAnimationGroup>();
    group->SetLoggingEnabled(configuration_.enableLogging);
    // The group keeps this address for the names in its log, so the registry must outlive the
    // groups made here.
    group->Setup(std::move(made), &registry_);
    return group;
}

}  // namespace kq::qb::bubbleshooter::animation
