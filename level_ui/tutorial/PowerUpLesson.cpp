/*
 * Inserts a lesson into the level's flow that presents one power-up and makes the player press its
 * button. PowerUpModule frees the power-up and places PowerUpState between the intro and the first
 * interaction state. On entry the state switches input off, finds the matching button and plays a
 * presentation. A dialog then opens over the button, its handler gives input back, and a press
 * leads on to the interaction state after a short delay. Where the canvas or the button cannot be
 * found, the state gives input back and finishes at once.
 */
#include "level_ui/tutorial/PowerUpLesson.hpp"

#include "foundation/assets/AssetFactory.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/signals/UnlimitedPowerupsSignal.hpp"
#include "level/states/IntroState.hpp"
#include "level/states/UserInteractionState.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/FTUEPowerUpPresentView.hpp"
#include "level_ui/tutorial/FeatureLockModules.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::qb::ftue {

using lib::rack::PowerUpType;

namespace states {

PowerUpState::PowerUpState(di::SignalBus& signalBus, di::Container& diContainer, lib::localisation::LocalisationService* localisationService,
                           level::IFunnelProgressProvider* funnelProgressProvider, storyboard::Navigator* navigator,
                           lib::scenes::SceneService* sceneService, lib::assetbundles::AssetFactory* assetFactory)
    : BaseFTUEState(signalBus, diContainer, localisationService, funnelProgressProvider, navigator),
      sceneService_(sceneService),
      assetFactory_(assetFactory) {}

PowerUpState::PowerUpState(Services services, lib::scenes::SceneService* sceneService, lib::assetbundles::AssetFactory* assetFactory)
    : BaseFTUEState(std::move(services)), sceneService_(sceneService), assetFactory_(assetFactory) {}

// Both flags of the signal take the same value, so they are switched off and on together.
void PowerUpState::Input(bool enabled) {
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::signals::ChangeInputStateSignal(enabled, enabled));
}

// Enter has already switched input off when this is called, so it must come back before the state
// is left, or the level would go on without it.
void PowerUpState::GiveUp() {
    Input(true);
    FollowFinished();
}

void PowerUpState::Enter() {
    BaseFTUEState::Enter();
    Input(false);
    rootCanvasController_ = FindLevelCanvas(sceneService_);
    if (rootCanvasController_ == nullptr) {
        GiveUp();
        return;
    }
    // Forget the button of an earlier entry, so that a failed search below is seen as null and not
    // as an old pointer.
    targetButton_ = nullptr;
    if (level_ui::PowerupSelectionView* panel = rootCanvasController_->ShowPowerUpPanel()) {
        for (auto* button : panel->GetGameObject().GetComponentsInChildren<level_ui::PowerUpButtonView>(true)) {
            if (button->Type() == targetPowerupType_) {
                targetButton_ = button;
                break;
            }
        }
    }
    if (targetButton_ == nullptr || targetButton_->button == nullptr) {
        GiveUp();
        return;
    }
    // The button stays disabled during the presentation; OnDialogLoaded enables it once the dialog
    // is there to point at it.
    targetButton_->SetInteractable(false);
    FTUEPowerUpPresentView* view = nullptr;
    if (assetFactory_ != nullptr) {
        // The view goes under the canvas itself where there is one, otherwise under the
        // controller's own transform.
        engine::Transform* into = &rootCanvasController_->GetTransform();
        if (auto* canvas = rootCanvasController_->Canvas()) into = &canvas->GetTransform();
        if (engine::GameObject* made = assetFactory_->Instantiate(PresentTemplate, into)) view = made->GetComponent<FTUEPowerUpPresentView>();
    }
    // The presentation needs both its view and a tween manager. Without either one only the
    // animation and its sounds are lost: the dialog opens at once and the lesson goes on.
    if (view == nullptr || !tween::TweenManager::HasCurrent()) {
        ShowLessonDialog();
        return;
    }
    view->PlaySequence(
        *targetButton_,
        Guard([this] {
            if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::audio::PlayAudioEventSignal(InstallSound, 1.0f, false));
        }),
        Guard([this] { ShowLessonDialog(); }));
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::audio::PlayAudioEventSignal(IntroduceSound, 1.0f, false));
}

void PowerUpState::ShowLessonDialog() {
    if (rootCanvasController_ == nullptr || services_.navigator == nullptr) {
        GiveUp();
        return;
    }
    ShowDialog(*rootCanvasController_, 0, [this](FTUEMessageCanvasController& dialog) { OnDialogLoaded(dialog); }, nullptr, false, false);
}

void PowerUpState::OnDialogLoaded(FTUEMessageCanvasController& dialog) {
    ftueMessageCanvasController_ = &dialog;
    if (targetButton_ == nullptr || targetButton_->button == nullptr) {
        GiveUp();
        return;
    }
    // A button without a rect gets no focus hole or arrow, but its press is still awaited below.
    if (auto* rect = targetButton_->GetGameObject().GetComponent<::ui::RectTransform>()) {
        dialog.SetupBackgroundMask(*rootCanvasController_, *rect, MaskRadius, true, ArrowAngle, ArrowOffset);
    }
    // The press handler is in place before the button and then input are enabled, so the first
    // possible press already counts.
    ForceInteractionWithButton(*rootCanvasController_, *targetButton_->button, Guard([this] { OnPressed(); }));
    targetButton_->SetInteractable(true);
    Input(true);
}

void PowerUpState::OnPressed() {
    if (ftueMessageCanvasController_ != nullptr) ftueMessageCanvasController_->CloseFTUEMessage();
    ftueMessageCanvasController_ = nullptr;
    // The pause of 0.5 before moving on needs a tween manager; without one the state finishes in
    // the same call.
    if (!tween::TweenManager::HasCurrent()) {
        FollowFinished();
        return;
    }
    continueCall_ = tween::TweenManager::Current().DelayedCall(ContinueDelay, Guard([this] { FollowFinished(); }), false);
}

}  // namespace states

bool PowerUpModule::IsTutorialEnabled(lib::rack::PowerUpType type) const {
    switch (type) {
        case PowerUpType::ColorRemover:
        case PowerUpType::ClearVisibleRack: return true;
        case PowerUpType::ColorBomb: return Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0008_bs_dialog_01);
        case PowerUpType::MultiMatcher: return Configuration().IsTutorialStepEnabled(FtueStepId::ftue_lvl_0013_bs_dialog_01);
        default: return false;
    }
}

lib::fsm::FiniteStateMachine& PowerUpModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    if (!IsTutorialEnabled(powerUpType_)) return stateMachine;
    // Fired while the flow is being built, before the lesson state exists, so the power-up is free
    // however the lesson itself turns out.
    signalBus_.Fire(lib::bubbleshooter::signals::UnlimitedPowerupsSignal(powerUpType_));
    auto state = MakeShared<states::PowerUpState>(diContainer);
    state->SetTargetPowerupType(powerUpType_);
    // With both anchors, intro to interaction becomes intro, lesson, interaction. If either is
    // absent, the flow stays as it was.
    InsertAfterIntro<bubbleshooter::IntroState, bubbleshooter::UserInteractionState>(stateMachine, state);
    return stateMachine;
}

}  // namespace kq::qb::ftue
