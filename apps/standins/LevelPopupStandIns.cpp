#include "apps/standins/LevelPopupStandIns.hpp"

#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/LevelResultPopupClosedSignal.hpp"
#include "level/signals/LevelResultScreenStateEnteredSignal.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/LocalisedLabels.hpp"

namespace kq::standins {

namespace fw = ::qb::ui::framework;
namespace bs = qb::bubbleshooter;
namespace signals = lib::bubbleshooter::signals;

void DesperateBuyPopupCanvasController::CanvasWillAppear() {
    StandInScreen::CanvasWillAppear();
    if (policy_ != nullptr && !answer_) answer_ = policy_->TakeOffer();
}

void DesperateBuyPopupCanvasController::CanvasDidAppear() {
    StandInScreen::CanvasDidAppear();
    if (!answer_) {
        engine::Log::Warning("Continue offer stand-in: no offer to answer, closing");
        DismissPopup();
        return;
    }
    const bs::DesperateBuyAnswer answer = *answer_;
    answer_.reset();
    engine::Log::Info(std::string("Continue offer stand-in (") + std::string(engine::EnumNames<decltype(type_)>::Name(type_)) + "): " +
                      std::string(engine::EnumNames<bs::DesperateBuyAnswer>::Name(answer)));
    policy_->Answer(answer);
    if (answer == bs::DesperateBuyAnswer::Refuse) {
        DismissPopup();
    } else {
        PerformTransitionWithIdentifier(TRANSITION_DESPERATE_BUY_TO_BUBBELESHOOTER);
    }
}

void TimeUpPopupCanvasController::Construct(di::SignalBus& signalBus) {
    if (signalBus_ != nullptr) return;
    signalBus_ = &signalBus;
    signalBus_->Subscribe<signals::DesperateBuyOfferSignal>(this, &TimeUpPopupCanvasController::OnDesperateBuyOffer);
}

void TimeUpPopupCanvasController::OnDestroy() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) {
        signalBus_->TryUnsubscribe<signals::DesperateBuyOfferSignal>(this, &TimeUpPopupCanvasController::OnDesperateBuyOffer);
    }
    signalBus_ = nullptr;
    StandInScreen::OnDestroy();
}

void TimeUpPopupCanvasController::OnDesperateBuyOffer() { PerformTransitionWithIdentifier(TRANSITION_TIME_UP_DESPERATE_BUY); }

void TimeUpPopupCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    StandInScreen::PrepareForStoryboardTransition(transition);
    if (auto* offer = dynamic_cast<qb::level_ui::IDesperateBuyPopup*>(transition.destination)) {
        offer->Setup(bs::DesperateBuyType::TimeExtender);
    }
}

void PowerUpBuyPopupCanvasController::CanvasDidAppear() {
    StandInDismissableScreen::CanvasDidAppear();
    engine::Log::Info(std::string("Power-up purchase stand-in (") + std::string(engine::EnumNames<decltype(type_)>::Name(type_)) + "): closing");
    DismissPopup();
}

void QuitConfirmationPopupCanvasController::Awake() {
    StandInDismissableScreen::Awake();
    if (auto* quit = fw::FindChildComponent<ui::Button>(GetGameObject(), "Frame/Quit")) {
        quit->onClick.AddListener([this] { OnQuitButtonPressed(); });
    }
    if (auto* goOn = fw::FindChildComponent<ui::Button>(GetGameObject(), "Frame/Continue")) {
        goOn->onClick.AddListener([this] { OnContinueButtonPressed(); });
    }
}

void QuitConfirmationPopupCanvasController::Start() {
    StandInDismissableScreen::Start();
    ::qb::ui::metagame::SetLocalisedTexts(localisation_, GetGameObject(),
                                          {{"Frame/Title", "bs_quitconfirm_title"},
                                           {"Frame/Text", "bs_quitconfirm_text"},
                                           {"Frame/Quit/Caption", "bs_quitconfirm_quit"},
                                           {"Frame/Continue/Caption", "bs_quitconfirm_continue"}});
}

void QuitConfirmationPopupCanvasController::OnQuitButtonPressed() {
    if (onQuit_) onQuit_();
}

void QuitConfirmationPopupCanvasController::OnContinueButtonPressed() {
    if (onContinue_) onContinue_();
}

void QuitConfirmationPopupCanvasController::Dismiss() {
    if (IsTransitioning()) return;
    OnContinueButtonPressed();
}

void RegisterLevelPopupStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    if (registry.Contains(DesperateBuyPopupCanvasController::FullName)) return;
    fw::RegisterScreenClass<DesperateBuyPopupCanvasController>(registry, DesperateBuyPopupCanvasController::FullName);
    injectors.Add<DesperateBuyPopupCanvasController>();
    fw::RegisterScreenClass<TimeUpPopupCanvasController>(registry, TimeUpPopupCanvasController::FullName);
    injectors.Add<TimeUpPopupCanvasController>();
    fw::RegisterScreenClass<PowerUpBuyPopupCanvasController>(registry, PowerUpBuyPopupCanvasController::FullName);
    fw::RegisterScreenClass<QuitConfirmationPopupCanvasController>(registry, QuitConfirmationPopupCanvasController::FullName);
    injectors.Add<QuitConfirmationPopupCanvasController>();
}

LevelResultPopup::LevelResultPopup(di::SignalBus& signalBus)
    : StandIn("the level result popup (closes itself after 2 s)"), signalBus_(signalBus) {}

LevelResultPopup::~LevelResultPopup() {
    close_.Kill();
    signalBus_.TryUnsubscribe<lib::bubbleshooter::signals::LevelResultScreenStateEnteredSignal>(
        this, &LevelResultPopup::OnResultScreen);
}

void LevelResultPopup::Initialize() {
    signalBus_.Subscribe<lib::bubbleshooter::signals::LevelResultScreenStateEnteredSignal>(this,
                                                                                          &LevelResultPopup::OnResultScreen);
}

void LevelResultPopup::OnResultScreen() {
    if (shown_) return;
    shown_ = true;
    engine::Log::Info("LevelResultPopup shown");
    close_ = ::tween::DelayedCall(kShownSeconds, [this] {
                 shown_ = false;
                 signalBus_.Fire(lib::bubbleshooter::signals::LevelResultPopupClosedSignal{});
             }).SetLink(lifetime_.Token());
}

}  // namespace kq::standins
