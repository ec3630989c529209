#pragma once
// The daily bonus screen, driven by a short sequence of states its builder makes: the states show
// the ready or countdown texts, show the continue button (which goes back to the main screen and
// goes on with the sequence), play the reward flights and end the presentation. The back button
// presses the continue button once it is shown, and does nothing before.
#include <functional>
#include <memory>

#include "foundation/localisation/LocalisationService.hpp"
#include "platform/di/Container.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/metagame/CanvasStateMachine.hpp"
#include "ui/metagame/IDailyBonusSequenceBuilder.hpp"

namespace qb::ui::metagame {

class DailyBonusCanvasController : public framework::BaseCanvasController, public framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.DailyBonusCanvasController";
    static constexpr const char* TRANSITION_DAILYBONUS_TO_METAGAME = "DailyBonus->Metagame";
    static constexpr const char* NoBuilderError = "Daily bonus: no sequence builder is bound; the screen closes";
    static constexpr const char* kRewardReadyPath = "RewardReadyText";
    static constexpr const char* kNextRewardPath = "NextRewardText";
    static constexpr const char* kContinuePath = "ContinueButton";

    using Inject = di::Deps<IDailyBonusSequenceBuilder*, IDailyBonusDoobering*, kq::lib::localisation::LocalisationService*>;
    void Construct(IDailyBonusSequenceBuilder* builder, IDailyBonusDoobering* doobering,
                   kq::lib::localisation::LocalisationService* localisation = nullptr) {
        builder_ = builder;
        doobering_ = doobering;
        localisation_ = localisation;
    }

    // Keeps the action, builds the sequence and starts it. Without a builder the screen closes
    // and the action runs at once, so a sequence waiting for it goes on.
    void Initialize(std::function<void()> onFinishSequence);
    void Setup(bool readyState);
    void AnimateContinueButton(std::function<void()> onContinue);
    void StartDoobering(std::function<void()> onFinishDoobering);
    void FinishSequence();
    void Dismiss() override;
    using CanvasController::Dismiss;
    CanvasStateMachine* StateMachine() { return finiteStateMachine_.get(); }
    bool ContinueShown() const { return continueShown_; }

protected:
    // The screen's texts in the current language.
    void Start() override;

private:
    ::ui::Button* ContinueButton();
    void SetShown(const char* path, bool shown);

    IDailyBonusSequenceBuilder* builder_ = nullptr;
    IDailyBonusDoobering* doobering_ = nullptr;
    kq::lib::localisation::LocalisationService* localisation_ = nullptr;
    std::unique_ptr<CanvasStateMachine> finiteStateMachine_;
    std::function<void()> onFinishSequence_;
    bool continueShown_ = false;
};

}  // namespace qb::ui::metagame
