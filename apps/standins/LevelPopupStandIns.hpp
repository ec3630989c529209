#pragma once
// Stand-ins of the level's popups over the level screen, until the real popups exist. They keep
// the level's end working: the continue offer and the time-up popup answer through the level's
// continue policy (an acceptance returns to the level through "DesperateBuy->BubbleShooter"), the
// power-up purchase closes at once, and the quit confirmation's two buttons run the level screen's
// callbacks. The level-complete popup keeps its stand-in frame.
#include <functional>
#include <optional>

#include "apps/standins/StandInScreens.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::standins {

// The continue offer: when it comes into view it takes the waiting offer over from the policy;
// once it has appeared it gives the policy's answer. An acceptance goes back to the level, a
// refusal closes the frame (the policy opens the retry popup).
class DesperateBuyPopupCanvasController final : public StandInScreen, public qb::level_ui::IDesperateBuyPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.DesperateBuyPopupCanvasController";
    static constexpr const char* TRANSITION_DESPERATE_BUY_TO_BUBBELESHOOTER = "DesperateBuy->BubbleShooter";
    using Inject = di::Deps<qb::bubbleshooter::DesperateBuyPopupPolicy*>;
    void Construct(qb::bubbleshooter::DesperateBuyPopupPolicy* policy) { policy_ = policy; }
    void Setup(qb::bubbleshooter::DesperateBuyType type) override { type_ = type; }
    qb::bubbleshooter::DesperateBuyType OfferType() const { return type_; }

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;

private:
    qb::bubbleshooter::DesperateBuyPopupPolicy* policy_ = nullptr;
    qb::bubbleshooter::DesperateBuyType type_ = qb::bubbleshooter::DesperateBuyType::None;
    std::optional<qb::bubbleshooter::DesperateBuyAnswer> answer_;
};

// The time-up popup: from its construction until it goes, the level's continue offer opens the
// continue offer for extra time ("TimeUp->DesperateBuy").
class TimeUpPopupCanvasController final : public StandInScreen {
public:
    static constexpr const char* FullName = "KQ.QB.UI.TimeUpPopupCanvasController";
    static constexpr const char* TRANSITION_TIME_UP_DESPERATE_BUY = "TimeUp->DesperateBuy";
    using Inject = di::Deps<di::SignalBus&>;
    void Construct(di::SignalBus& signalBus);
    void PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) override;

protected:
    void OnDestroy() override;

private:
    void OnDesperateBuyOffer();
    di::SignalBus* signalBus_ = nullptr;
};

// The power-up purchase: records the power-up it was opened for and closes as soon as it is in.
class PowerUpBuyPopupCanvasController final : public StandInDismissableScreen, public qb::level_ui::IPowerUpBuyPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.PowerUpBuyPopupCanvasController";
    void Setup(lib::rack::PowerUpType type) override { type_ = type; }
    lib::rack::PowerUpType OfferedPowerUp() const { return type_; }
    void CanvasDidAppear() override;

private:
    lib::rack::PowerUpType type_ = lib::rack::PowerUpType::None;
};

// The quit confirmation: "Frame/Quit" runs the quit callback, "Frame/Continue" the continue
// callback; the back button continues unless a transition is running.
class QuitConfirmationPopupCanvasController final : public StandInDismissableScreen,
                                                    public qb::level_ui::IQuitConfirmationPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.QuitConfirmationPopupCanvasController";
    using Inject = di::Deps<lib::localisation::LocalisationService*>;
    void Construct(lib::localisation::LocalisationService* localisation) { localisation_ = localisation; }
    void SetCallbacks(std::function<void()> onQuit, std::function<void()> onContinue) override {
        onQuit_ = std::move(onQuit);
        onContinue_ = std::move(onContinue);
    }
    void OnQuitButtonPressed();
    void OnContinueButtonPressed();
    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;
    void Start() override;

private:
    lib::localisation::LocalisationService* localisation_ = nullptr;
    std::function<void()> onQuit_;
    std::function<void()> onContinue_;
};

// The quit confirmation's template (its two buttons).
inline constexpr const char* kLevelQuitConfirmTemplate = "QuitConfirmScreen";

// The level result popup after a won level's celebration: when the celebration shows the result
// screen (LevelResultScreenStateEnteredSignal) it stays 2 s of game time, then closes and fires
// LevelResultPopupClosedSignal, which ends the celebration.
class LevelResultPopup final : public StandIn<LevelResultPopup>, public di::IInitializable {
public:
    static constexpr float kShownSeconds = 2.0f;
    using Inject = di::Deps<di::SignalBus&>;
    using Interfaces = di::Interfaces<di::IInitializable>;

    explicit LevelResultPopup(di::SignalBus& signalBus);
    ~LevelResultPopup() override;
    void Initialize() override;
    bool Shown() const { return shown_; }

private:
    void OnResultScreen();

    di::SignalBus& signalBus_;
    bool shown_ = false;
    ::tween::Tween close_;
    engine::Lifetime lifetime_;
};

// Registers the four (before the stand-in screens, which skip built names).
void RegisterLevelPopupStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

}  // namespace kq::standins
