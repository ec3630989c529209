/*
 * Waits on the bus for two signals: the UI's load starts the ordered initialization, and the
 * status reports that follow lead either to the restart popup or to the end of listening. Two
 * flags record which subscriptions are open, so Dispose and the destructor can both close them
 * without doing it twice.
 */
#include "level/boot/BubbleShooterSceneManager.hpp"

#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

using lib::signals::UiStoryboardLoadedSignal;
using lib::startup::OrderedInitStatusSignal;

BubbleShooterSceneManager::BubbleShooterSceneManager(di::SignalBus& signalBus,
                                                     lib::startup::OrderedItemService& orderedItemService,
                                                     ILevelSceneParts& sceneParts, BubbleShooterInitService& initService,
                                                     IRestartPopup& restartPopup)
    : signalBus_(signalBus),
      orderedItemService_(orderedItemService),
      sceneParts_(sceneParts),
      initService_(initService),
      restartPopup_(restartPopup) {
    sceneParts_.SubscribeToBubbleShooterSignals(signalBus_);
}

BubbleShooterSceneManager::~BubbleShooterSceneManager() { StopListening(); }

void BubbleShooterSceneManager::Initialize() {
    // The context owns the boot service; the list only points at it.
    itemsToInitialize_ = {std::shared_ptr<lib::startup::IOrderedInitItem>(std::shared_ptr<void>(), &initService_)};
    signalBus_.Subscribe<OrderedInitStatusSignal>(this, &BubbleShooterSceneManager::OnInitStatusUpdated);
    signalBus_.Subscribe<UiStoryboardLoadedSignal>(this, &BubbleShooterSceneManager::UILoadedHandler);
    listeningForStatus_ = true;
    listeningForUi_ = true;
}

void BubbleShooterSceneManager::UILoadedHandler() { orderedItemService_.StartOrderedInitialization(itemsToInitialize_); }

void BubbleShooterSceneManager::OnInitStatusUpdated(const OrderedInitStatusSignal& signal) {
    if (signal.HasError()) {
        bootError_ = signal.StatusMessage();
        engine::Log::Error("BubbleShooterSceneManager: the level could not start: " + bootError_);
        // Listening ends before the popup is shown, so a later status cannot raise a second popup
        // or replace the stored message.
        StopListeningForStatus();
        restartPopup_.ShowRestartPopup();
        return;
    }
    // A status that is neither an error nor the completion keeps the subscription open.
    if (signal.IsLoadingCompleted()) StopListeningForStatus();
}

void BubbleShooterSceneManager::StopListeningForStatus() {
    if (!listeningForStatus_) return;
    listeningForStatus_ = false;
    signalBus_.TryUnsubscribe<OrderedInitStatusSignal>(this, &BubbleShooterSceneManager::OnInitStatusUpdated);
}

void BubbleShooterSceneManager::StopListening() {
    StopListeningForStatus();
    if (!listeningForUi_) return;
    listeningForUi_ = false;
    signalBus_.TryUnsubscribe<UiStoryboardLoadedSignal>(this, &BubbleShooterSceneManager::UILoadedHandler);
}

void BubbleShooterSceneManager::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Listening stops first, so a late UI signal cannot start a boot while the board and the grid
    // are being cleared.
    StopListening();
    sceneParts_.DisposeRack();
    sceneParts_.ClearGrid();
    sceneParts_.UnsubscribeFromBubbleShooterSignals(signalBus_);
}

}  // namespace kq::qb::bubbleshooter
