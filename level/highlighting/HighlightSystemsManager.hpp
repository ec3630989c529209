#pragma once
// Runs the configured preview rules over every predicted shot and fires HighlightResolvedSignal with
// the cells they name, merged into one set that every computation reuses.
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "level/highlighting/HighlightCoordinates.hpp"
#include "level/highlighting/HighlightSystemFactory.hpp"
#include "level/highlighting/HighlightSystemsConfiguration.hpp"
#include "level/highlighting/IHighlightSystem.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::highlighting {

// A configured name that is not a highlight system; the level boot reports it.
class HighlightConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HighlightSystemsManager {
public:
    // Creates the configured systems in order and subscribes to ShotPredictionSignal until destroyed.
    // Throws HighlightConfigurationError, before subscribing, when a name is not a highlight system.
    HighlightSystemsManager(di::SignalBus& signalBus, const HighlightSystemFactory& factory,
                            const HighlightSystemsConfiguration& configuration,
                            const registry::ClassRegistry& classRegistry = registry::ClassRegistry::Shared());
    ~HighlightSystemsManager();
    HighlightSystemsManager(const HighlightSystemsManager&) = delete;
    HighlightSystemsManager& operator=(const HighlightSystemsManager&) = delete;

    // The merged cells of every system, or null when none named a cell. The set is reused: the next
    // computation replaces its content.
    const HighlightCoordinates* TriggerHighlightSystems(const EntityShotModel& shotModel);
    void OnShotPredictionSignal(const signals::ShotPredictionSignal& signal);

private:
    void InitializeSystems(const registry::ClassRegistry& classRegistry);

    di::SignalBus& signalBus_;
    const HighlightSystemFactory& factory_;
    HighlightSystemsConfiguration configuration_;
    std::vector<std::unique_ptr<systems::IHighlightSystem>> highlightSystems_;
    HighlightCoordinates triggerHighlightSystemsResult_;
};

}  // namespace kq::lib::bubbleshooter::highlighting
