/*
 * Wires the board rules together and runs a resolution pass over them. A rule's report enters
 * through one of two handlers, which append a may-drop flag to resolvedSystems_ and then re-raise
 * the report to the listeners. The pass reads those flags back by index to decide when the drop
 * check runs, and empties them when it ends. A manual drop leaves its flag there beforehand, so it
 * must come before the pass that is to act on it.
 */
#include "board/resolution/ResolutionSystemsManager.hpp"

#include "board/components/TriggerComponent.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "board/resolution/ITriggerInvoker.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/ManualDropSystem.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::rack::systems {
namespace {

bool emulationMode = false;

// Empties the pass's report record when the pass ends, however it ends, so that an error escaping
// a rule cannot shift the drop-scan indices of the next pass.
class ResolvedSystemsScope {
public:
    explicit ResolvedSystemsScope(std::vector<bool>& resolvedSystems) : resolvedSystems_(resolvedSystems) {}
    ~ResolvedSystemsScope() { resolvedSystems_.clear(); }
    ResolvedSystemsScope(const ResolvedSystemsScope&) = delete;
    ResolvedSystemsScope& operator=(const ResolvedSystemsScope&) = delete;

private:
    std::vector<bool>& resolvedSystems_;
};

template <class System>
registry::TypeId ExactClass(const System& system) {
    return registry::TypeIdOfObject(system);
}

// The filter compares exact classes: a subclass of a named rule does not run.
template <class System>
bool Allowed(const System& system, const PassiveSystemsFilter& filter) {
    // An absent filter lets every rule run, whereas a present but empty set lets none run.
    return !filter || filter->contains(ExactClass(system));
}

}  // namespace

bool ResolutionSystemsManager::EmulationMode() { return emulationMode; }
void ResolutionSystemsManager::SetEmulationMode(bool value) { emulationMode = value; }

std::unique_ptr<ResolutionSystemsManager> ResolutionSystemsManager::Create(
    ResolutionSystemFactory& factory, ResolutionSystemsManagerConfiguration configuration,
    const registry::ClassRegistry& registry, std::string* error) {
    std::string message;
    // configuration is this function's own copy, so resolving fills its class lists without
    // changing the caller's object.
    if (!configuration.ResolveSystems(registry, message)) {
        engine::Log::Error(message);
        if (error != nullptr) *error = message;
        return nullptr;
    }
    return std::make_unique<ResolutionSystemsManager>(factory, configuration);
}

ResolutionSystemsManager::ResolutionSystemsManager(ResolutionSystemFactory& factory,
                                                   const ResolutionSystemsManagerConfiguration& configuration)
    : resolutionSystemFactory_(factory) {
    // Made outside AddSystem, so this instance is in none of the three lists: neither a pass
    // filter nor DisableSystem keeps it from running.
    IResolutionSystem& drop = Own(resolutionSystemFactory_.Create(registry::TypeIdOf<DropEntitiesSystem>()));
    dropSystem_ = dynamic_cast<IPassiveResolution*>(&drop);
    SetupResolutionSystem(drop);
    for (const auto& type : configuration.ActiveSystems) AddSystem(type);
    for (const auto& type : configuration.PassiveSystems) AddSystem(type);
    for (const auto& type : configuration.CleanupPassiveSystems) AddSystem(type);
}

// The returned reference stays valid when wiredSystems_ grows, because the vector moves the owning
// pointers and not the rules. The raw pointers in the three lists rely on this.
IResolutionSystem& ResolutionSystemsManager::Own(std::unique_ptr<IResolutionSystem> system) {
    wiredSystems_.push_back(std::move(system));
    return *wiredSystems_.back();
}

void ResolutionSystemsManager::AddSystem(registry::TypeId systemType) {
    IResolutionSystem& system = Own(resolutionSystemFactory_.Create(systemType));
    // The tests are exclusive and ordered: a rule that is both active and passive joins the active
    // list alone, and its passive Trigger is not called from here.
    if (auto* active = dynamic_cast<IActiveResolution*>(&system)) {
        activeSystems_.push_back(active);
    } else if (auto* passive = dynamic_cast<IPassiveResolution*>(&system)) {
        passiveSystems_.push_back(passive);
    } else if (auto* cleanup = dynamic_cast<ICleanupPassiveResolution*>(&system)) {
        cleanupPassiveSystems_.push_back(cleanup);
    }
    SetupResolutionSystem(system);
}

void ResolutionSystemsManager::SetupResolutionSystem(IResolutionSystem& system) {
    const bool mayDrop = dynamic_cast<IDropInvoker*>(&system) != nullptr;
    system.SystemResolved().Subscribe(this, mayDrop ? &ResolutionSystemsManager::OnDropInvokerResolved
                                                    : &ResolutionSystemsManager::OnSystemResolved);
    // A listener rule also hears its own reports, since they come back to it through the manager's
    // event.
    if (auto* listener = dynamic_cast<ISystemsResolvedListener*>(&system)) {
        systemResolved_.Subscribe(listener, &ISystemsResolvedListener::SystemResolvedHandler);
    }
    if (auto* invoker = dynamic_cast<ITriggerInvoker*>(&system)) {
        // The callback holds a raw pointer to this manager, so a rule must not call it after the
        // manager is gone.
        invoker->SetTriggerEntity([this](const HexCellEntityPtr& triggered, const HexCellEntityPtr& source) {
            TriggerEntity(triggered, source);
        });
    }
    if (mayDrop) systemsThatMayCauseDroppingOfOtherBubbles_.insert(ExactClass(system));
}

void ResolutionSystemsManager::OnSystemResolved(registry::TypeId system, const ResolvedEntities& entities) {
    Record(false, system, entities);
}

void ResolutionSystemsManager::OnDropInvokerResolved(registry::TypeId system, const ResolvedEntities& entities) {
    Record(true, system, entities);
}

void ResolutionSystemsManager::Record(bool mayDrop, registry::TypeId system, const ResolvedEntities& entities) {
    // The flag is stored before listeners run, so a report that a listener causes gets a later
    // index than the report it answers.
    resolvedSystems_.push_back(mayDrop);
    systemResolved_.Raise(system, entities);
}

void ResolutionSystemsManager::TriggerEntity(const HexCellEntityPtr& triggeredEntity,
                                             const HexCellEntityPtr& triggerSource) {
    // Indexing instead of iterators keeps the loop valid if a rule adds another active rule and
    // the vector reallocates.
    for (std::size_t i = 0; i < activeSystems_.size(); ++i) {
        activeSystems_[i]->Trigger(triggeredEntity, triggerSource);
    }
}

void ResolutionSystemsManager::TriggerRackResolution(const HexCellEntityPtr& triggeredEntity,
                                                     const PassiveSystemsFilter& passiveSystemsToUse) {
    ResolvedSystemsScope scope(resolvedSystems_);
    // A null entity skips the active rules, but the pass still scans reports recorded before it,
    // such as that of a manual drop.
    if (triggeredEntity) {
        TriggerEntity(triggeredEntity, nullptr);
        // Removed only after the whole chain has returned, so active rules can still find the
        // component while they run.
        triggeredEntity->RemoveComponent<components::TriggerComponent>();
    }
    TriggerDrop(0);
    // Counts the chain's reports and those of its drop checks. With n = 3 the second scan starts
    // at index 2; with n = 0 it starts at 0, as n - 1 would wrap around.
    const std::size_t n = resolvedSystems_.size();
    for (std::size_t i = 0; i < passiveSystems_.size(); ++i) {
        IPassiveResolution* system = passiveSystems_[i];
        if (Allowed(*system, passiveSystemsToUse)) system->Trigger();
    }
    // The last report before the passive rules is scanned again: a drop check follows the passive
    // rules whenever that report came from a drop invoker, even when they reported nothing.
    TriggerDrop(n == 0 ? 0 : n - 1);
    // No scan follows the cleanup rules: their reports reach the listeners but lead to no drop
    // check in this pass.
    for (std::size_t i = 0; i < cleanupPassiveSystems_.size(); ++i) {
        ICleanupPassiveResolution* system = cleanupPassiveSystems_[i];
        if (Allowed(*system, passiveSystemsToUse)) system->Trigger();
    }
}

// With flags false, true, false and start 0, the scan stops at index 1, runs one drop check and
// resumes at 3. If that check adds a may-drop report at index 3, another check runs; the loop ends
// once no unscanned flag is true.
void ResolutionSystemsManager::TriggerDrop(std::size_t start) {
    std::size_t i = start;
    while (i < resolvedSystems_.size()) {
        if (resolvedSystems_[i]) {
            // One drop check covers every report so far; the scan resumes with the first report
            // made during or after it.
            const std::size_t count = resolvedSystems_.size();
            dropSystem_->Trigger();
            i = count;
        } else {
            ++i;
        }
    }
}

void ResolutionSystemsManager::DropEntities(const ResolvedEntities& entities) {
    IResolutionSystem& system = Own(resolutionSystemFactory_.Create(registry::TypeIdOf<ManualDropSystem>()));
    // Wiring must precede the call below, or the rule's report would reach neither the record nor
    // the listeners. The rule joins no list, so passes do not trigger it.
    SetupResolutionSystem(system);
    dynamic_cast<ManualDropSystem&>(system).DropEntities(entities);
}

}  // namespace kq::lib::rack::systems
