#pragma once
// How long the first step of a shot's replay lasts for each board rule it animates: a default, and
// per-rule times stored under the rules' full class names. The per-rule table is built when the
// configuration is resolved; a rule named twice, or a name of no known class, fails.
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter::animation {

struct SystemAnimationDuration {
    std::string resolutionSystem;
    float duration = 0.0f;
};
QB_JSON_RECORD(SystemAnimationDuration, resolutionSystem, duration)

class PreChainReactionConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    float defaultAnimationDuration = 0.0f;
    std::vector<SystemAnimationDuration> systemAnimationDurations{};

    // Builds the per-rule table once; false with the reason in error when a name is unknown or twice.
    bool Resolve(const lib::registry::ClassRegistry& registry, std::string& error);
    // The rule's own time, else the default.
    float GetSystemAnimationDuration(lib::registry::TypeId type) const;

private:
    std::unordered_map<lib::registry::TypeId, float> systemAnimationDurationsDictionary_;
    bool resolved_ = false;
};
QB_JSON_RECORD(PreChainReactionConfiguration, defaultAnimationDuration, systemAnimationDurations)

}  // namespace kq::qb::bubbleshooter::animation
