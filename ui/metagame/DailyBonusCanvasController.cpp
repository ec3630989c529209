/*
 * Runs the daily bonus presentation as a sequence of states and gives those states the actions
 * they call on the screen. Initialize keeps the opener's callback, has the builder make the states
 * and starts the machine. FinishSequence hands control back to the opener by running that
 * callback.
 */
#include "ui/metagame/DailyBonusCanvasController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/LocalisedLabels.hpp"

namespace qb::ui::metagame {

using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;

void DailyBonusCanvasController::Initialize(std::function<void()> onFinishSequence) {
    onFinishSequence_ = std::move(onFinishSequence);
    // Setup runs before BuildSequence, since the comma operator fixes the order. A missing builder
    // and one that returns no states both end in the branch below.
    auto states = builder_ != nullptr ? (builder_->Setup(*this), builder_->BuildSequence())
                                      : std::vector<std::shared_ptr<kq::lib::fsm::ISequenceableState>>{};
    if (states.empty()) {
        // Nothing would ever finish the presentation: close the screen and let the sequence that
        // opened it go on, rather than leaving the game's input locked behind it.
        ::engine::Log::Error(NoBuilderError);
        // Names the base class's overload, because this class's own Dismiss() does nothing until
        // the continue button is shown.
        CanvasController::Dismiss(true, {});
        FinishSequence();
        return;
    }
    finiteStateMachine_ = std::make_unique<CanvasStateMachine>(this);
    // The machine has no initial state, so the sequence goes in before Start.
    finiteStateMachine_->InjectSequence(Transition(nullptr, nullptr, Mode::PushPop), states, Mode::PushPop);
    finiteStateMachine_->Start();
}

void DailyBonusCanvasController::Start() {
    BaseCanvasController::Start();
    SetLocalisedTexts(localisation_, GetGameObject(),
                      {{"Frame/Title", "metagame_dailybonus_title"},
                       {kRewardReadyPath, "metagame_dailybonus_ready"},
                       {kNextRewardPath, "metagame_dailybonus_next"},
                       {"ContinueButton/Caption", "metagame_dailybonus_continue"}});
}

void DailyBonusCanvasController::SetShown(const char* path, bool shown) {
    if (engine::GameObject* object = framework::FindChild(GetGameObject(), path)) object->SetActive(shown);
}

// Exactly one of the two texts is switched on: the ready text or the countdown to the next reward.
void DailyBonusCanvasController::Setup(bool readyState) {
    SetShown(kRewardReadyPath, readyState);
    SetShown(kNextRewardPath, !readyState);
}

::ui::Button* DailyBonusCanvasController::ContinueButton() {
    return framework::FindChildComponent<::ui::Button>(GetGameObject(), kContinuePath);
}

void DailyBonusCanvasController::AnimateContinueButton(std::function<void()> onContinue) {
    ::ui::Button* button = ContinueButton();
    if (button == nullptr) {
        ::engine::Log::Error("Daily bonus: the screen has no continue button");
        return;
    }
    button->onClick.AddListener([this, onContinue = std::move(onContinue)] {
        // The way back to the main screen is requested before the sequence goes on.
        PerformTransitionWithIdentifier(TRANSITION_DAILYBONUS_TO_METAGAME);
        if (onContinue) onContinue();
    });
    button->GetGameObject().SetActive(true);
    continueShown_ = true;
}

void DailyBonusCanvasController::StartDoobering(std::function<void()> onFinishDoobering) {
    // With no flights to play, the callback runs at once so that the sequence doesn't wait for
    // them.
    if (doobering_ == nullptr) {
        if (onFinishDoobering) onFinishDoobering();
        return;
    }
    doobering_->TriggerSequence(std::move(onFinishDoobering));
}

void DailyBonusCanvasController::FinishSequence() {
    if (onFinishSequence_) onFinishSequence_();
}

void DailyBonusCanvasController::Dismiss() {
    // Ignoring the back button during a transition keeps it from running the continue action again
    // while the screen is already changing.
    if (!continueShown_ || IsTransitioning()) return;
    if (::ui::Button* button = ContinueButton()) button->onClick.Invoke();
}

}  // namespace qb::ui::metagame
