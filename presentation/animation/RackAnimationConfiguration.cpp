/*
 * Translates the stored class names of ignored rules and animation steps into type ids, and back
 * again for saving. Resolve must succeed before the id lists reflect the stored names; the setters
 * fill both forms directly.
 */
#include "presentation/animation/RackAnimationConfiguration.hpp"

#include "presentation/animation/IRackAnimationStep.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace registry = lib::registry;

bool RackAnimationConfiguration::Resolve(const registry::ClassRegistry& registry, std::string& error) {
    if (resolved_) return true;
    // Both lists are built in locals and moved in together at the end, so a bad step name does not
    // leave a new ignored set beside an old step order.
    std::unordered_set<registry::TypeId> ignored;
    for (const std::string& name : ignoredSystemsSerialized) {
        const auto type = registry.Resolve(name);
        if (!type) {
            error = "RackAnimationConfiguration: ignoredSystems names \"" + name + "\", which is no known class";
            return false;
        }
        ignored.insert(*type);
    }
    std::vector<registry::TypeId> steps;
    for (const std::string& name : stepsOrderSerialized) {
        const registry::ClassRegistry::Entry* entry = registry.Find(name);
        if (entry == nullptr) {
            error = "RackAnimationConfiguration: stepsOrder names \"" + name + "\", which is no known class";
            return false;
        }
        // A step must be creatable by injection and be registered under the step interface, since
        // the group factory later makes it from its type id alone.
        if (!entry->CreateInjected || entry->ContractOf(registry::TypeIdOf<IRackAnimationStep>()) == nullptr) {
            error = "RackAnimationConfiguration: stepsOrder names \"" + name + "\", which is no board animation step";
            return false;
        }
        // Order and repeats are kept, so a step named twice is played twice, while a repeated
        // ignored name simply collapses in the set.
        steps.push_back(entry->Type);
    }
    ignoredSystems_ = std::move(ignored);
    stepsOrder_ = std::move(steps);
    resolved_ = true;
    return true;
}

void RackAnimationConfiguration::SetIgnoredSystems(const std::vector<registry::TypeId>& systems,
                                                   const registry::ClassRegistry& registry) {
    ignoredSystemsSerialized = registry.NamesOf(systems);
    ignoredSystems_ = {systems.begin(), systems.end()};
}

void RackAnimationConfiguration::SetStepsOrder(const std::vector<registry::TypeId>& steps,
                                               const registry::ClassRegistry& registry) {
    stepsOrderSerialized = registry.NamesOf(steps);
    stepsOrder_ = steps;
}

}  // namespace kq::qb::bubbleshooter::animation
