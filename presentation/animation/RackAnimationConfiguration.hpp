#pragma once
// How shots are replayed on the board: the step classes every animation group plays, in order, the
// rule classes whose reports are never queued for animation (the effect managers still hear them)
// and whether the playback logs its progress. Both class lists are stored as full class names and
// resolved through the closed class registry.
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter::animation {

class RackAnimationConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    bool enableLogging = false;
    std::vector<std::string> ignoredSystemsSerialized{};
    std::vector<std::string> stepsOrderSerialized{};

    // Resolves both stored lists. A name of no registered class, or a step name whose class is not a
    // board animation step, fails: the lists stay as they were, error names the entry and the result
    // is false. Resolving again after a success does nothing.
    bool Resolve(const lib::registry::ClassRegistry& registry, std::string& error);
    bool IsResolved() const { return resolved_; }

    const std::unordered_set<lib::registry::TypeId>& IgnoredSystems() const { return ignoredSystems_; }
    const std::vector<lib::registry::TypeId>& StepsOrder() const { return stepsOrder_; }

    // Writes both class lists back as full names, before saving.
    void SetIgnoredSystems(const std::vector<lib::registry::TypeId>& systems, const lib::registry::ClassRegistry& registry);
    void SetStepsOrder(const std::vector<lib::registry::TypeId>& steps, const lib::registry::ClassRegistry& registry);

private:
    std::unordered_set<lib::registry::TypeId> ignoredSystems_;
    std::vector<lib::registry::TypeId> stepsOrder_;
    bool resolved_ = false;
};
QB_JSON_RECORD(RackAnimationConfiguration, enableLogging, ignoredSystemsSerialized, stepsOrderSerialized)

}  // namespace kq::qb::bubbleshooter::animation
