#pragma once
// The bootstrap scene's manager: on every entry into the bootstrap scene it applies the process
// settings and runs the game's start-up as eight ordered steps. The first entry runs all eight;
// an entry after a start-up that stopped runs again the steps that have not succeeded (the first
// entry's step objects, groups with all members); an entry after a complete start-up resets the
// configuration, runs the reset items and then re-initialises the re-init items. When a start-up
// run completes, it finishes the app start (duration texts, swipe configuration, tutorial start,
// time windows, local notifications).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/bootstrap/BootstrapStepItems.hpp"
#include "apps/bootstrap/IBootstrapEnvironment.hpp"
#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/IStartupStatusRecord.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedItemService.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bootstrap {

class BootstrapSceneManager final : public di::IInitializable,
                                    public di::IDisposable,
                                    public lib::startup::IStartupStatusRecord {
public:
    using Item = std::shared_ptr<lib::startup::IOrderedInitItem>;
    using Interfaces = di::Interfaces<di::IInitializable, di::IDisposable, lib::startup::IStartupStatusRecord>;
    using Inject = di::Deps<di::SignalBus&, lib::startup::OrderedItemService&, BootstrapStepItems&, IBootstrapEnvironment&>;

    // The duration phrases' keys, in the order Duration::SetFormat takes them.
    static constexpr const char* DURATION_KEYS[7] = {
        "common_duration_format_days",    "common_duration_format_days_no_zero_hours",
        "common_duration_format_hours",   "common_duration_format_hours_no_zero_minutes",
        "common_duration_format_minutes", "common_duration_format_minutes_no_zero_seconds",
        "common_duration_format_seconds"};

    BootstrapSceneManager(di::SignalBus& signalBus, lib::startup::OrderedItemService& orderedItemService,
                          BootstrapStepItems& items, IBootstrapEnvironment& environment);

    void Initialize() override;
    // Ends the subscriptions still held when the bootstrap context ends.
    void Dispose() override;

    // The steps that have not yet succeeded in this process; none before the first entry.
    static const std::optional<std::vector<Item>>& ItemsToInitializeOnAppStart() { return itemsToInitializeOnAppStart; }
    // Forgets the process's start-up, as a new process would start (tests).
    static void ForgetAppStart() { itemsToInitializeOnAppStart.reset(); }
    const std::vector<Item>& ItemsToReinitialize() const { return itemsToReinitialize_; }

    // This entry's last start-up status and failed reset, for the boot screen that comes later.
    std::optional<lib::startup::OrderedInitStatusSignal> LastStatus() const override { return lastStatus_; }
    std::optional<std::string> LastResetFailure() const override { return lastResetFailure_; }

private:
    // The eight steps; groups keep only their re-init members when `reinitMembersOnly`.
    std::vector<Item> BuildSteps(bool reinitMembersOnly) const;
    void StartReentryAfterCompletion(const std::vector<Item>& steps);

    void OnItemLoaded(const lib::startup::OrderedInitItemLoadedSignal& signal);
    void OnStatus(const lib::startup::OrderedInitStatusSignal& signal);
    void OnResetStatus(const lib::startup::OrderedResetStatusSignal& signal);
    void CompleteAppStart();

    static inline std::optional<std::vector<Item>> itemsToInitializeOnAppStart;

    di::SignalBus& signalBus_;
    lib::startup::OrderedItemService& orderedItemService_;
    BootstrapStepItems& items_;
    IBootstrapEnvironment& environment_;
    std::vector<Item> itemsToReinitialize_;
    std::optional<lib::startup::OrderedInitStatusSignal> lastStatus_;
    std::optional<std::string> lastResetFailure_;
    bool subscribedToStatus_ = false;
    bool subscribedToReset_ = false;
};

}  // namespace kq::qb::bootstrap
