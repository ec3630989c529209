/*
 * Turns the stored list of rule names and times into a lookup by class, which PreChainReaction
 * resolves when it is built and queries at each start.
 */
#include "presentation/animation/PreChainReactionConfiguration.hpp"

namespace kq::qb::bubbleshooter::animation {

bool PreChainReactionConfiguration::Resolve(const lib::registry::ClassRegistry& registry, std::string& error) {
    if (resolved_) return true;
    // Filled locally and moved into the member only after the last entry passes, so a failure
    // leaves the member table and resolved_ untouched and a later call tries again from the start.
    std::unordered_map<lib::registry::TypeId, float> durations;
    for (const SystemAnimationDuration& entry : systemAnimationDurations) {
        const auto type = registry.Resolve(entry.resolutionSystem);
        if (!type) {
            error = "PreChainReactionConfiguration: \"" + entry.resolutionSystem + "\" is no known class";
            return false;
        }
        if (!durations.emplace(*type, entry.duration).second) {
            error = "PreChainReactionConfiguration: \"" + entry.resolutionSystem + "\" is named twice";
            return false;
        }
    }
    systemAnimationDurationsDictionary_ = std::move(durations);
    resolved_ = true;
    return true;
}

float PreChainReactionConfiguration::GetSystemAnimationDuration(lib::registry::TypeId type) const {
    const auto it = systemAnimationDurationsDictionary_.find(type);
    return it != systemAnimationDurationsDictionary_.end() ? it->second : defaultAnimationDuration;
}

}  // namespace kq::qb::bubbleshooter::animation
