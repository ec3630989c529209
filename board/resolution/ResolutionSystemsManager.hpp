#pragma once
// Owns the level's board rules and runs the resolution pass after a shot: the active rules on the
// triggered entity (trigger chains recurse inside), the drop check after every stretch of reports
// from rules that may cut bubbles off, the passive rules, a second drop scan, the cleanup rules.
// Every report of every rule is recorded and re-raised through the manager's own SystemResolved.
//
// Main thread only. A pass runs to its end inside TriggerRackResolution and is re-entrant: trigger
// invokers call TriggerEntity again, and listeners may cause further reports during delivery.
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/resolution/ICleanupPassiveResolution.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManagerConfiguration.hpp"

namespace kq::lib::rack::systems {

// The passive and cleanup rules a pass may run, by exact class; none runs them all.
using PassiveSystemsFilter = std::optional<std::unordered_set<registry::TypeId>>;

class ResolutionSystemsManager {
public:
    // Builds the manager from a loaded configuration whose names are resolved through registry. A name
    // of no registered resolution system builds nothing: the result is null, the error is logged and
    // given in error (when not null).
    static std::unique_ptr<ResolutionSystemsManager> Create(ResolutionSystemFactory& factory,
                                                            ResolutionSystemsManagerConfiguration configuration,
                                                            const registry::ClassRegistry& registry,
                                                            std::string* error = nullptr);

    // Builds from resolved class lists: the drop check is made and wired first, then the active,
    // passive and cleanup classes, each list in order, through AddSystem.
    ResolutionSystemsManager(ResolutionSystemFactory& factory, const ResolutionSystemsManagerConfiguration& configuration);
    ResolutionSystemsManager(const ResolutionSystemsManager&) = delete;
    ResolutionSystemsManager& operator=(const ResolutionSystemsManager&) = delete;

    // Every report of every wired rule: the listener rules wired at construction first, then outside
    // listeners in subscription order.
    SystemResolvedEvent& SystemResolved() { return systemResolved_; }

    // Makes a rule of that class and appends it to the first list whose contract it has (active,
    // passive, cleanup; none for a rule with none of them), then wires it.
    void AddSystem(registry::TypeId systemType);
    template <class T>
    void AddSystem() {
        AddSystem(registry::TypeIdOf<T>());
    }

    // Takes every rule that is a T (its class or a subclass) out of the three lists. The rules stay
    // wired: their reports are still recorded and raised, and they keep listening.
    template <class T>
    void DisableSystem() {
        std::erase_if(activeSystems_, [](IActiveResolution* s) { return dynamic_cast<T*>(s) != nullptr; });
        std::erase_if(passiveSystems_, [](IPassiveResolution* s) { return dynamic_cast<T*>(s) != nullptr; });
        std::erase_if(cleanupPassiveSystems_,
                      [](ICleanupPassiveResolution* s) { return dynamic_cast<T*>(s) != nullptr; });
    }

    // Runs every active rule on (triggered, source), in list order; the list's length is read again
    // before each call.
    void TriggerEntity(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource);

    // One resolution pass started on triggeredEntity.
    void TriggerRackResolution(const HexCellEntityPtr& triggeredEntity,
                               const PassiveSystemsFilter& passiveSystemsToUse = std::nullopt);

    // The manual drop: a new manual-drop rule is made and wired, and it marks and reports entities.
    // The caller then runs a pass, whose first drop scan finds that report.
    void DropEntities(const ResolvedEntities& entities);

    const std::vector<IActiveResolution*>& ActiveSystems() const { return activeSystems_; }
    const std::vector<IPassiveResolution*>& PassiveSystems() const { return passiveSystems_; }
    const std::vector<ICleanupPassiveResolution*>& CleanupPassiveSystems() const { return cleanupPassiveSystems_; }
    // Every rule the manager wired, in wiring order (the drop check first).
    std::size_t WiredSystemCount() const { return wiredSystems_.size(); }
    bool MayCauseDropping(registry::TypeId type) const { return systemsThatMayCauseDroppingOfOtherBubbles_.contains(type); }

    // While set (process-wide), listeners that count game events ignore reports; board rules that
    // listen keep acting, since a prediction runs them.
    static bool EmulationMode();
    static void SetEmulationMode(bool value);

    // Sets EmulationMode for its lifetime and restores the previous value.
    class EmulationModeScope {
    public:
        explicit EmulationModeScope(bool value = true) : previous_(EmulationMode()) { SetEmulationMode(value); }
        ~EmulationModeScope() { SetEmulationMode(previous_); }
        EmulationModeScope(const EmulationModeScope&) = delete;
        EmulationModeScope& operator=(const EmulationModeScope&) = delete;

    private:
        bool previous_;
    };

private:
    void SetupResolutionSystem(IResolutionSystem& system);
    IResolutionSystem& Own(std::unique_ptr<IResolutionSystem> system);
    // The handlers of the rules' own reports, one for rules that may cut bubbles off (drop invokers)
    // and one for the rest, so the pass knows which reports call for a drop check without a lookup.
    void OnSystemResolved(registry::TypeId system, const ResolvedEntities& entities);
    void OnDropInvokerResolved(registry::TypeId system, const ResolvedEntities& entities);
    void Record(bool mayDrop, registry::TypeId system, const ResolvedEntities& entities);
    void TriggerDrop(std::size_t start);

    ResolutionSystemFactory& resolutionSystemFactory_;
    std::vector<std::unique_ptr<IResolutionSystem>> wiredSystems_;  // owns every rule, listed or not
    std::vector<IActiveResolution*> activeSystems_;
    std::vector<IPassiveResolution*> passiveSystems_;
    std::vector<ICleanupPassiveResolution*> cleanupPassiveSystems_;
    IPassiveResolution* dropSystem_ = nullptr;
    std::unordered_set<registry::TypeId> systemsThatMayCauseDroppingOfOtherBubbles_;
    std::vector<bool> resolvedSystems_;  // the reports of the current pass: whether each may cause dropping
    SystemResolvedEvent systemResolved_;
};

}  // namespace kq::lib::rack::systems
