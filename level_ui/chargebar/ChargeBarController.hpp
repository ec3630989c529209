#pragma once
// The character power's charge bar in the level HUD: its maximum from the village level, the
// charge drawn when a shot lands, the ready state with its sound and screen flash, and the use of
// the power. Both buttons work only while the player may aim.
#include <functional>

#include "board/signals/GrulkPowerSignals.hpp"
#include "level/boot/LevelBootServices.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/camera/IScreenDimming.hpp"
#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/config/PowerChargerConfiguration.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/grulkpowers/IGrulkPowerSpawner.hpp"
#include "level/services/IChargeBarVfxTarget.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/UserInteractionStateEnter.hpp"
#include "level/signals/UserInteractionStateLeave.hpp"
#include "level_ui/chargebar/ChargeBarView.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"

namespace kq::qb::level_ui {

class ChargeBarController : public engine::Component, public bubbleshooter::IChargeBarVfxTarget {
public:
    // What the bar reaches of the level; any may be missing (the bar then does without).
    struct Services {
        di::SignalBus* signalBus = nullptr;
        bubbleshooter::IGrulkSelectionService* grulkSelectionService = nullptr;
        bubbleshooter::IVillageLevelSource* villageProgressService = nullptr;
        bubbleshooter::grulkpowers::IGrulkPowerSpawner* grulkPowersService = nullptr;
        const bubbleshooter::PowerChargerConfiguration* powerChargerConfiguration = nullptr;
        const bubbleshooter::GrulksPowerHudConfiguration* grulksPowerHudConfiguration = nullptr;
        // The screen dimming on the rig's camera, and the level character's object kept lit.
        std::function<bubbleshooter::IScreenDimming*()> screenDimming;
        std::function<engine::GameObject*()> grulkViewGameObject;
    };

    ChargeBarView* chargeBarView = nullptr;
    float dimmingDelayOnCharge = 1.0f;
    float dimmingDelayOnDischarge = 1.0f;
    float delayBeforeVisualChange = 0.6f;
    float fillAnimationStartDelay = 0.65f;
    float fillAnimationDuration = 0.7f;
    float dischargeAnimationTime = 1.2f;
    ::ui::Event<> onEnableActivationState;
    ::ui::Event<> onPressActivate;
    ::ui::Event<> onChargeBarVfxHit;
    // The bar's own button (the entry to buying an extra charge).
    ::ui::Event<> OnChargeBarPressed;

    void Construct(Services services) {
        services_ = std::move(services);
        constructed_ = true;
    }
    // The level scene's injection: the screen dimming is the one on the rig's platform camera, the
    // character's object the level character's view; any missing service is done without.
    using Inject = di::Deps<di::SignalBus&, bubbleshooter::IGrulkSelectionService*, bubbleshooter::IVillageLevelSource*,
                            bubbleshooter::grulkpowers::IGrulkPowerSpawner*, const bubbleshooter::PowerChargerConfiguration*,
                            const bubbleshooter::GrulksPowerHudConfiguration*, bubbleshooter::CameraRigManager*,
                            bubbleshooter::GrulkManager*>;
    void Construct(di::SignalBus& signalBus, bubbleshooter::IGrulkSelectionService* grulkSelectionService,
                   bubbleshooter::IVillageLevelSource* villageProgressService,
                   bubbleshooter::grulkpowers::IGrulkPowerSpawner* grulkPowersService,
                   const bubbleshooter::PowerChargerConfiguration* powerChargerConfiguration,
                   const bubbleshooter::GrulksPowerHudConfiguration* grulksPowerHudConfiguration,
                   bubbleshooter::CameraRigManager* cameraRigManager, bubbleshooter::GrulkManager* grulkManager);

    ChargeBarView* GetChargeBarView() const { return chargeBarView; }
    engine::Transform* ChargeBubbleTarget() const { return chargeBarView != nullptr ? chargeBarView->ChargeBubbleTarget() : nullptr; }
    // The board's flights aim at the bar's charge-bubble target (the bar's own object without one).
    engine::Vector3 ChargeTargetPosition() const override;
    render::Camera* ChargeTargetCamera() const override;
    // The charge particles reached the bar.
    void OnChargeBarVfxHit() override;
    void Show(std::function<void()> onComplete = {});
    void Hide(std::function<void()> onComplete = {});
    void SetActive(bool active);

    bool IsGrulkPowerCharged() const { return isGrulkPowerCharged_; }
    int CurrentCharge() const { return currentCharge_; }
    int MaxCharge() const { return maxCharge_; }
    // False when the table gave no usable maximum: the bar stays empty and its buttons off.
    bool HasUsableMaximum() const { return maxCharge_ > 0; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int ReadMaxCharge() const;
    void OnChargesUpdate(const level::ChargesUpdateSignal& signal);
    void OnBubbleHitRack();
    void OnExtraChargeBought();
    void OnInteractionEnter();
    void OnInteractionLeave();
    void ShowCharge(bool animated);
    void SetChargeBarActive(bool active);
    void ApplyDimmingEffect(float delay);
    void UsePower();
    void PlaySound(const char* id);

    Services services_;
    // A bar nobody served (a layout loaded outside a level) stays empty without complaint.
    bool constructed_ = false;
    bool subscribed_ = false;
    bool isGrulkPowerCharged_ = false;
    int currentCharge_ = 0;
    int maxCharge_ = 0;
};

}  // namespace kq::qb::level_ui
