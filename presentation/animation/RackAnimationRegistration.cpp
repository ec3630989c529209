/*
 * Enters two configurations, nine steps and one type known by name alone into the given class
 * registry. Each entry is made behind a lookup of its own type, so a configuration that is already
 * present keeps the entry it has. The names are built from fixed prefixes and the short names
 * passed in below.
 */
#include "presentation/animation/RackAnimationRegistration.hpp"

#include <string>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "presentation/animation/ChainReactionSteps.hpp"
#include "presentation/animation/DelayedSteps.hpp"
#include "presentation/animation/PreChainReactionConfiguration.hpp"
#include "presentation/animation/RackAnimationConfiguration.hpp"

namespace kq::qb::bubbleshooter::animation {

namespace {

template <class T>
void Configuration(lib::registry::ClassRegistry& classes, const char* name) {
    if (classes.Find(lib::registry::TypeIdOf<T>()) == nullptr) {
        lib::configuration::RegisterConfiguration<T>(classes, std::string("KQ.QB.BubbleShooter.Animation.") + name);
    }
}

template <class T>
void Step(lib::registry::ClassRegistry& classes, const char* name) {
    // Being present is not enough for a step: an entry without CreateInjected cannot be made
    // through the container, so such a step is still registered here. Only an entry that has it is
    // left alone.
    const auto* entry = classes.Find(lib::registry::TypeIdOf<T>());
    if (entry != nullptr && entry->CreateInjected) return;
    lib::registry::RegisterInjectable<T, IRackAnimationStep>(classes,
                                                             std::string("KQ.QB.BubbleShooter.Animation.Steps.") + name);
}

}  // namespace

void RegisterRackAnimationClasses(lib::registry::ClassRegistry& classes) {
    Configuration<RackAnimationConfiguration>(classes, "RackAnimationConfiguration");
    Configuration<PreChainReactionConfiguration>(classes, "PreChainReactionConfiguration");
    // This type gets a name and nothing else: no configuration and no injected creation are
    // registered for it.
    if (classes.Find(lib::registry::TypeIdOf<SystemAnimationDuration>()) == nullptr) {
        classes.RegisterName<SystemAnimationDuration>("KQ.QB.BubbleShooter.Animation.SystemAnimationDuration");
    }
    Step<PreChainReaction>(classes, "PreChainReaction");
    Step<RackImpact>(classes, "RackImpact");
    Step<HitRackChainReaction>(classes, "HitRackChainReaction");
    Step<PowerupUsage>(classes, "PowerupUsage");
    Step<Rotator>(classes, "Rotator");
    Step<Spawner>(classes, "Spawner");
    Step<HopperThief>(classes, "HopperThief");
    Step<LowestRowLimit>(classes, "LowestRowLimit");
    Step<DropAfterPassiveSystemsChain>(classes, "DropAfterPassiveSystemsChain");
}

}  // namespace kq::qb::bubbleshooter::animation
