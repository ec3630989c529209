/*
 * Runs the charge bar in the level HUD, turning charge signals into what its view draws and button
 * presses into uses of the power. Construct must come before Start, which subscribes to the bus,
 * reads the maximum and draws an empty bar. From then on a charge signal only stores the count,
 * and the rack-hit signal draws it through ShowCharge, which also decides whether the bar is
 * ready. A press on the activate panel goes to UsePower, which empties the bar if the power took
 * effect.
 */
#include "level_ui/chargebar/ChargeBarController.hpp"

#include <algorithm>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level_ui/hud/HudWorldPoint.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void ChargeBarController::Construct(di::SignalBus& signalBus, bubbleshooter::IGrulkSelectionService* grulkSelectionService,
                                    bubbleshooter::IVillageLevelSource* villageProgressService,
                                    bubbleshooter::grulkpowers::IGrulkPowerSpawner* grulkPowersService,
                                    const bubbleshooter::PowerChargerConfiguration* powerChargerConfiguration,
                                    const bubbleshooter::GrulksPowerHudConfiguration* grulksPowerHudConfiguration,
                                    bubbleshooter::CameraRigManager* cameraRigManager, bubbleshooter::GrulkManager* grulkManager) {
    Services services;
    services.signalBus = &signalBus;
    services.grulkSelectionService = grulkSelectionService;
    services.villageProgressService = villageProgressService;
    services.grulkPowersService = grulkPowersService;
    services.powerChargerConfiguration = powerChargerConfiguration;
    services.grulksPowerHudConfiguration = grulksPowerHudConfiguration;
    // Both are looked up when the bar flashes: the rig and the character are made after the HUD.
    services.screenDimming = [cameraRigManager]() -> bubbleshooter::IScreenDimming* {
        // Each link from manager to rig to camera may be null, and then there is no flash. The
        // manager pointers are captured bare, so both managers must outlive the last flash.
        bubbleshooter::CameraRigView* rig = cameraRigManager != nullptr ? cameraRigManager->GetCameraRigView() : nullptr;
        render::Camera* platform = rig != nullptr ? rig->Platform() : nullptr;
        return platform != nullptr ? platform->GetGameObject().GetComponent<bubbleshooter::IScreenDimming>() : nullptr;
    };
    services.grulkViewGameObject = [grulkManager]() -> engine::GameObject* {
        return grulkManager != nullptr ? grulkManager->GrulkViewGameObject() : nullptr;
    };
    Construct(std::move(services));
}

void ChargeBarController::Start() {
    if (chargeBarView != nullptr) {
        chargeBarView->OnActivatePanelPressed.AddListener([this] { UsePower(); });
        chargeBarView->OnChargeBarPressed.AddListener([this] { OnChargeBarPressed.Invoke(); });
    }
    if (di::SignalBus* bus = services_.signalBus) {
        bus->Subscribe<level::ChargesUpdateSignal>(this, &ChargeBarController::OnChargesUpdate);
        bus->Subscribe<signals::BubbleHitRackSignal>(this, &ChargeBarController::OnBubbleHitRack);
        bus->Subscribe<level::GrulkPowerExtraChargeBuySignal>(this, &ChargeBarController::OnExtraChargeBought);
        bus->Subscribe<signals::UserInteractionStateEnter>(this, &ChargeBarController::OnInteractionEnter);
        bus->Subscribe<signals::UserInteractionStateLeave>(this, &ChargeBarController::OnInteractionLeave);
        subscribed_ = true;
    }
    if (chargeBarView != nullptr && services_.grulkSelectionService != nullptr && services_.grulksPowerHudConfiguration != nullptr) {
        if (const auto configuration = services_.grulkSelectionService->SelectedGrulkConfiguration()) {
            chargeBarView->SetGrulkPowerConfiguration(*configuration, *services_.grulksPowerHudConfiguration);
        }
    }
    currentCharge_ = 0;
    maxCharge_ = ReadMaxCharge();
    if (chargeBarView != nullptr) {
        // The view is told directly, because the controller's own SetChargeBarActive would return
        // early: the ready flag is already false. The buttons are switched off afterwards, since
        // the view's SetChargeBarActive(false) turns the bar's own button on.
        chargeBarView->SetChargeBarActive(false);
        chargeBarView->SetButtonsInteractiveState(false);  // until the player may aim
    }
    ShowCharge(false);
}

// Gives the number of bubbles for a full charge, or 0 when there is no usable number. Start reads
// it once, so a village level that changes later does not move the maximum.
int ChargeBarController::ReadMaxCharge() const {
    if (!constructed_) return 0;
    const int villageLevel = services_.villageProgressService != nullptr ? services_.villageProgressService->Level() : 0;
    const std::vector<int> none;
    const auto* charger = services_.powerChargerConfiguration;
    // A missing configuration is treated like an empty table, and a missing level source like
    // level 0.
    const std::optional<int> entry = bubbleshooter::BubblesToChargeAt(charger ? charger->bubblesToChargeByLevel : none, villageLevel);
    if (!entry) {
        engine::Log::Error("ChargeBarController: PowerChargerConfiguration has no bubblesToChargeByLevel; the charge bar stays empty.");
        return 0;
    }
    if (*entry <= 0) {
        engine::Log::Error(lib::Format(
            "ChargeBarController: bubblesToChargeByLevel gives {0} for village level {1}; the charge bar stays empty.", *entry,
            villageLevel));
        return 0;
    }
    return *entry;
}

// The button listeners capture this, so they must go in case the view outlives the controller.
void ChargeBarController::OnDestroy() {
    if (chargeBarView != nullptr) {
        chargeBarView->OnActivatePanelPressed.RemoveAllListeners();
        chargeBarView->OnChargeBarPressed.RemoveAllListeners();
    }
    di::SignalBus* bus = services_.signalBus;
    if (!subscribed_ || bus == nullptr || bus->IsEnded()) return;
    bus->TryUnsubscribe<level::ChargesUpdateSignal>(this, &ChargeBarController::OnChargesUpdate);
    bus->TryUnsubscribe<signals::BubbleHitRackSignal>(this, &ChargeBarController::OnBubbleHitRack);
    bus->TryUnsubscribe<level::GrulkPowerExtraChargeBuySignal>(this, &ChargeBarController::OnExtraChargeBought);
    bus->TryUnsubscribe<signals::UserInteractionStateEnter>(this, &ChargeBarController::OnInteractionEnter);
    bus->TryUnsubscribe<signals::UserInteractionStateLeave>(this, &ChargeBarController::OnInteractionLeave);
}

// The bar keeps its old picture until OnBubbleHitRack. The clamp matters because ShowCharge tests
// for equality with the maximum: with a maximum of 10, a signal of 12 is stored as 10 and the bar
// can become ready.
void ChargeBarController::OnChargesUpdate(const level::ChargesUpdateSignal& signal) {
    currentCharge_ = std::clamp(signal.CurrentCharge, 0, maxCharge_);
}

void ChargeBarController::OnBubbleHitRack() { ShowCharge(true); }

void ChargeBarController::OnExtraChargeBought() {
    currentCharge_ = maxCharge_;
    ShowCharge(true);
}

void ChargeBarController::OnInteractionEnter() {
    if (chargeBarView != nullptr) chargeBarView->SetButtonsInteractiveState(HasUsableMaximum());
}

void ChargeBarController::OnInteractionLeave() {
    if (chargeBarView != nullptr) chargeBarView->SetButtonsInteractiveState(false);
}

// The delays hold back only the drawing: the ready state, with its sound, changes at once while
// the fill starts later. Without animation the times are 0 and no ping is played.
void ChargeBarController::ShowCharge(bool animated) {
    if (!HasUsableMaximum()) {
        // Nothing to divide by: the bar is drawn empty once and is never ready.
        if (!animated && chargeBarView != nullptr) chargeBarView->SetChargeValue(0, 0, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (chargeBarView != nullptr) {
        chargeBarView->SetChargeValue(currentCharge_, maxCharge_, animated ? delayBeforeVisualChange : 0.0f,
                                      animated ? fillAnimationStartDelay : 0.0f, animated ? fillAnimationDuration : 0.0f,
                                      [this] { PlaySound("fx_ping"); });
    }
    SetChargeBarActive(currentCharge_ == maxCharge_);
}

// Acts only on a change, so further shots landing on a full bar do not repeat the sound, the event
// and the flash.
void ChargeBarController::SetChargeBarActive(bool active) {
    if (active == isGrulkPowerCharged_) return;
    if (chargeBarView != nullptr) chargeBarView->SetChargeBarActive(active);
    if (active) {
        PlaySound("ui_powerup_ready");
        onEnableActivationState.Invoke();
        ApplyDimmingEffect(dimmingDelayOnCharge);
    }
    // Set last, so a listener of onEnableActivationState that asks IsGrulkPowerCharged() still
    // gets false.
    isGrulkPowerCharged_ = active;
}

// The character is excluded before the flash starts so that it is kept lit; without a character
// the flash runs all the same.
void ChargeBarController::ApplyDimmingEffect(float delay) {
    bubbleshooter::IScreenDimming* dimming = services_.screenDimming ? services_.screenDimming() : nullptr;
    if (dimming == nullptr) return;
    if (engine::GameObject* grulk = services_.grulkViewGameObject ? services_.grulkViewGameObject() : nullptr) {
        dimming->Exclude(*grulk);
    }
    dimming->Flash(delay, {}, {});
}

// Spends the full charge. The power is spawned first, and the signal, the event and the emptying
// follow only if that returned something, so a press that achieves nothing costs no charge.
void ChargeBarController::UsePower() {
    if (!isGrulkPowerCharged_ || services_.grulkPowersService == nullptr) return;
    if (services_.grulkPowersService->SpawnGrulkPower(1).empty()) return;  // nothing converted: the bar stays ready
    if (services_.signalBus != nullptr) services_.signalBus->Fire(level::PowerChargeDischargeSignal{});
    onPressActivate.Invoke();
    if (chargeBarView != nullptr) {
        // Drawing full first puts the animated fill at 1, cutting short a fill still running, so
        // the second call runs it down from full to 0 over dischargeAnimationTime. The instant
        // fill drops at once.
        chargeBarView->SetChargeValue(maxCharge_, maxCharge_, 0.0f, 0.0f, 0.0f);
        currentCharge_ = 0;
        chargeBarView->SetChargeValue(0, maxCharge_, 0.0f, 0.0f, dischargeAnimationTime);
    }
    currentCharge_ = 0;
    SetChargeBarActive(false);
    ApplyDimmingEffect(dimmingDelayOnDischarge);
}

// This and ChargeTargetCamera pick the same transform, so the position and the camera belong
// together.
engine::Vector3 ChargeBarController::ChargeTargetPosition() const {
    const engine::Transform* target = ChargeBubbleTarget();
    return HudWorldPointOf(target != nullptr ? *target : GetTransform()).position;
}

render::Camera* ChargeBarController::ChargeTargetCamera() const {
    const engine::Transform* target = ChargeBubbleTarget();
    return HudWorldPointOf(target != nullptr ? *target : GetTransform()).canvasCamera;
}

void ChargeBarController::OnChargeBarVfxHit() {
    onChargeBarVfxHit.Invoke();
    if (chargeBarView != nullptr) chargeBarView->SpawnChargeBarHitVfx();
}

// Without a view nothing runs, onComplete included.
void ChargeBarController::Show(std::function<void()> onComplete) {
    if (chargeBarView != nullptr) chargeBarView->Show(std::move(onComplete));
}

void ChargeBarController::Hide(std::function<void()> onComplete) {
    if (chargeBarView != nullptr) chargeBarView->Hide(std::move(onComplete));
}

// Switches the view's object; the subscriptions and the stored charge are left as they are.
void ChargeBarController::SetActive(bool active) {
    if (chargeBarView != nullptr) chargeBarView->GetGameObject().SetActive(active);
}

void ChargeBarController::PlaySound(const char* id) {
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::audio::PlayAudioEventSignal(id));
}

}  // namespace kq::qb::level_ui
