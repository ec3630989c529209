/*
 * Drives start-up by handing step lists to the ordered item service and reacting to the signals it
 * sends back. A static list of steps still to succeed outlives each manager and decides what the
 * next entry does. Initialize subscribes before it starts a run, OnItemLoaded shortens the list,
 * and OnStatus finishes the app start on completion. After a complete start-up the path is longer:
 * OnResetStatus must see the reset finish before it starts the re-initialisation.
 */
#include "apps/bootstrap/BootstrapSceneManager.hpp"

#include <algorithm>

#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"
#include "foundation/startup/ParallelInitGroup.hpp"
#include "foundation/text/Duration.hpp"

namespace kq::qb::bootstrap {

using lib::startup::IOrderedReinitItem;
using lib::startup::IOrderedResetItem;
using lib::startup::OrderedInitItemLoadedSignal;
using lib::startup::OrderedInitStatusSignal;
using lib::startup::OrderedResetStatusSignal;
using lib::startup::ParallelInitGroup;

BootstrapSceneManager::BootstrapSceneManager(di::SignalBus& signalBus,
                                             lib::startup::OrderedItemService& orderedItemService,
                                             BootstrapStepItems& items, IBootstrapEnvironment& environment)
    : signalBus_(signalBus), orderedItemService_(orderedItemService), items_(items), environment_(environment) {}

// Makes new group objects on each call, while the single steps are the shared ones from the step
// items. Groups from two calls are therefore never equal as pointers, which matters to
// OnItemLoaded.
std::vector<BootstrapSceneManager::Item> BootstrapSceneManager::BuildSteps(bool reinitMembersOnly) const {
    const auto group = [reinitMembersOnly](const std::vector<Item>& members) -> Item {
        return std::make_shared<ParallelInitGroup>(members, reinitMembersOnly);
    };
    return {items_.AssetBundleDownloadService, items_.AssetBundleService, group(items_.Step3), group(items_.Step4),
            items_.PlayerAccountService,       group(items_.Step6),       group(items_.Step7), group(items_.Step8)};
}

void BootstrapSceneManager::Initialize() {
    environment_.ApplyProcessSettings();
    // Subscribed before any run starts, so signals sent during the start call are not missed. The
    // re-entry path needs the status handler too, for the run that follows its reset.
    signalBus_.Subscribe<OrderedInitStatusSignal>(this, &BootstrapSceneManager::OnStatus);
    signalBus_.Subscribe<OrderedInitItemLoadedSignal>(this, &BootstrapSceneManager::OnItemLoaded);
    subscribedToStatus_ = true;

    // Has to be worked out before the next line fills the list: with no value this is the first
    // entry and groups take all members, otherwise only the re-init ones.
    const std::vector<Item> steps = BuildSteps(itemsToInitializeOnAppStart.has_value());
    if (!itemsToInitializeOnAppStart) itemsToInitializeOnAppStart = steps;

    // Empty means that every step has succeeded. If three of the eight had loaded before a stop,
    // five would remain and the other branch would run just those.
    if (itemsToInitializeOnAppStart->empty()) {
        StartReentryAfterCompletion(steps);
    } else {
        // A first entry, or an entry after a start-up that stopped: the first entry's objects.
        orderedItemService_.StartOrderedInitialization(*itemsToInitializeOnAppStart);
    }
    environment_.HideLoadingScreen();
}

void BootstrapSceneManager::StartReentryAfterCompletion(const std::vector<Item>& steps) {
    signalBus_.Subscribe<OrderedResetStatusSignal>(this, &BootstrapSceneManager::OnResetStatus);
    subscribedToReset_ = true;
    std::vector<std::shared_ptr<IOrderedResetItem>> resetItems;
    itemsToReinitialize_.clear();
    // A step can land in both lists, in one or in neither; both keep the step order.
    for (const Item& step : steps) {
        if (auto reset = std::dynamic_pointer_cast<IOrderedResetItem>(step)) resetItems.push_back(std::move(reset));
        if (std::dynamic_pointer_cast<IOrderedReinitItem>(step)) itemsToReinitialize_.push_back(step);
    }
    environment_.ResetConfigs();
    // Comes after the re-init list is filled, because OnResetStatus reads that list and may be
    // called before this returns.
    orderedItemService_.StartOrderedReset(std::move(resetItems));
}

// Compares by pointer, which is why a resumed start-up must reuse the first entry's objects: newly
// built groups would not match and would stay in the list. In a run after a complete start-up the
// list is already empty and nothing changes.
void BootstrapSceneManager::OnItemLoaded(const OrderedInitItemLoadedSignal& signal) {
    if (!itemsToInitializeOnAppStart) return;
    auto& list = *itemsToInitializeOnAppStart;
    // A group is announced only once all its members have succeeded, so it leaves as a whole.
    list.erase(std::remove(list.begin(), list.end(), signal.Item()), list.end());
}

void BootstrapSceneManager::OnStatus(const OrderedInitStatusSignal& signal) {
    // Stored before the completion test, so progress and errors are recorded as well.
    lastStatus_ = signal;
    if (!signal.IsLoadingCompleted()) return;  // progress and errors are the boot screen's
    // Unsubscribing before CompleteAppStart keeps a further status signal from finishing the app
    // start twice.
    signalBus_.Unsubscribe<OrderedInitStatusSignal>(this, &BootstrapSceneManager::OnStatus);
    subscribedToStatus_ = false;
    signalBus_.TryUnsubscribe<OrderedInitItemLoadedSignal>(this, &BootstrapSceneManager::OnItemLoaded);
    CompleteAppStart();
}

void BootstrapSceneManager::OnResetStatus(const OrderedResetStatusSignal& signal) {
    if (signal.HasError()) {
        lastResetFailure_ = signal.StatusMessage();
        // Without this the manager would wait for ever on an empty boot screen: end the entry
        // and offer the restart, which takes this same re-entry path again.
        Dispose();
        // Called after Dispose, when this manager no longer listens for signals of the failed
        // entry.
        environment_.ReportResetFailure(signal.StatusMessage());
        return;
    }
    // A signal with neither error nor completion is progress; the subscription stays for the next
    // one.
    if (!signal.IsComplete()) return;
    signalBus_.Unsubscribe<OrderedResetStatusSignal>(this, &BootstrapSceneManager::OnResetStatus);
    subscribedToReset_ = false;
    // The completion of this run arrives in OnStatus, still subscribed since Initialize.
    orderedItemService_.StartOrderedInitialization(itemsToReinitialize_);
}

void BootstrapSceneManager::CompleteAppStart() {
    std::string phrases[7];
    // The phrases are passed on by position, so the key order must match the parameters of
    // SetFormat.
    for (int i = 0; i < 7; ++i) phrases[i] = environment_.GetPhrase(DURATION_KEYS[i]);
    lib::Duration::SetFormat(phrases[0], phrases[1], phrases[2], phrases[3], phrases[4], phrases[5], phrases[6]);
    environment_.SetupSwipeConfiguration();
    if (environment_.AppStartIsActive()) environment_.SetupEnvironment();
    environment_.InitializeSchedulables();
    environment_.InitializeNotifications();
}

// May run twice in one entry, after a failed reset and again when the context ends. The flags skip
// what is already released; the item signal has no flag and relies on TryUnsubscribe.
void BootstrapSceneManager::Dispose() {
    if (subscribedToStatus_) signalBus_.TryUnsubscribe<OrderedInitStatusSignal>(this, &BootstrapSceneManager::OnStatus);
    if (subscribedToReset_) signalBus_.TryUnsubscribe<OrderedResetStatusSignal>(this, &BootstrapSceneManager::OnResetStatus);
    signalBus_.TryUnsubscribe<OrderedInitItemLoadedSignal>(this, &BootstrapSceneManager::OnItemLoaded);
    subscribedToStatus_ = false;
    subscribedToReset_ = false;
}

}  // namespace kq::qb::bootstrap
