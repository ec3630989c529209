/*
 * Turns each shot prediction into a set of highlighted cells. The constructor builds the rules
 * from the configuration and then subscribes; from there each prediction signal runs the rules in
 * order and the merged result is fired on the same bus. A single result set is shared by all
 * computations, so the fired pointer shows current cells only until the next one.
 */
#include "level/highlighting/HighlightSystemsManager.hpp"

#include <string>

#include "level/signals/HighlightResolvedSignal.hpp"

namespace kq::lib::bubbleshooter::highlighting {

HighlightSystemsManager::HighlightSystemsManager(di::SignalBus& signalBus, const HighlightSystemFactory& factory,
                                                 const HighlightSystemsConfiguration& configuration,
                                                 const registry::ClassRegistry& classRegistry)
    : signalBus_(signalBus), factory_(factory), configuration_(configuration) {
    // Comes before Subscribe because it can throw: the destructor doesn't run for a half-built
    // object, so an earlier subscription would be left behind.
    InitializeSystems(classRegistry);
    signalBus_.Subscribe<signals::ShotPredictionSignal>(this, &HighlightSystemsManager::OnShotPredictionSignal);
}

HighlightSystemsManager::~HighlightSystemsManager() {
    signalBus_.TryUnsubscribe<signals::ShotPredictionSignal>(this, &HighlightSystemsManager::OnShotPredictionSignal);
}

void HighlightSystemsManager::InitializeSystems(const registry::ClassRegistry& classRegistry) {
    const auto types = configuration_.HighlightSystems(classRegistry);
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Null covers both failures: a name that resolved to no class, and a registered class the
        // factory doesn't make. The index i also picks the name for the error, so types must line
        // up with the stored list.
        std::unique_ptr<systems::IHighlightSystem> system = types[i] ? factory_.Create(*types[i]) : nullptr;
        if (system == nullptr) {
            throw HighlightConfigurationError("Highlight systems: \"" + configuration_.highlightSystemsSerialized[i] +
                                              "\" is not a highlight system class");
        }
        highlightSystems_.push_back(std::move(system));
    }
}

const HighlightCoordinates* HighlightSystemsManager::TriggerHighlightSystems(const EntityShotModel& shotModel) {
    triggerHighlightSystemsResult_.Clear();
    for (const auto& system : highlightSystems_) {
        // Each rule receives the cells gathered so far, so the configured order can matter. Add
        // drops repeats: rules naming A, B and then B, C leave A, B, C.
        for (const engine::Vector2Int& cell : system->Trigger(shotModel, triggerHighlightSystemsResult_)) {
            triggerHighlightSystemsResult_.Add(cell);
        }
    }
    return triggerHighlightSystemsResult_.Empty() ? nullptr : &triggerHighlightSystemsResult_;
}

void HighlightSystemsManager::OnShotPredictionSignal(const signals::ShotPredictionSignal& signal) {
    // Fired even when no cell was named, with a null pointer, so listeners must accept null.
    signalBus_.Fire(signals::HighlightResolvedSignal{TriggerHighlightSystems(signal.ShotModel)});
}

}  // namespace kq::lib::bubbleshooter::highlighting
