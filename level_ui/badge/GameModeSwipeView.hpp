#pragma once
// The game-mode badge of the level screen: on GameModeSwipeSignal it flies in from below with the
// mode's icon and objective text, stays for the freeze time or until the player lifts a finger,
// flies out upwards and calls the signal's OnComplete a set time after the fly-out started.
// A new signal while showing ends the running moves, wait and delay, so every signal's OnComplete
// runs at most once; a mode without a configuration entry shows no badge and completes at once.
#include <functional>
#include <string>

#include "level/config/GameModesConfiguration.hpp"
#include "level/headless/GameModeSwipeView.hpp"
#include "level/input/InputManager.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"

namespace kq::lib::localisation {
class LocalisationService;
}

namespace kq::qb::level_ui {

class GameModeSwipeView : public engine::Component {
public:
    static constexpr float SWIPE_OFFSCREEN_DISTANCE = 2000.0f;

    enum class Phase { Hidden, FlyingIn, Waiting, FlyingOut };

    struct Services {
        di::SignalBus* signalBus = nullptr;
        bubbleshooter::IntroSequenceConfiguration introConfig;
        const bubbleshooter::GameModesConfiguration* gameModes = nullptr;
        const lib::localisation::LocalisationService* localisationService = nullptr;
        // The input manager's touch-up (none: only the freeze time ends the wait).
        lib::input::InputManager::GestureEvent* onTouchUp = nullptr;
        // The level's headless badge, which this one takes the signals over from (none: nothing to take).
        bubbleshooter::GameModeSwipeView* headlessBadge = nullptr;
    };

    ::ui::Label* objectiveText = nullptr;
    ::ui::Image* gameModeIcon = nullptr;

    // Keeps the services and listens to GameModeSwipeSignal.
    void Construct(Services services);
    // The level scene's injection: the intro's timings (their defaults without a configuration),
    // the modes, the texts and the input manager's touch-up, each optional but the bus. Under the
    // instant presentation the badge stays hidden and the headless badge keeps the signals.
    using Inject = di::Deps<di::SignalBus&, const bubbleshooter::IntroSequenceConfiguration*,
                            const bubbleshooter::GameModesConfiguration*, const lib::localisation::LocalisationService*,
                            lib::input::InputManager*, bubbleshooter::GameModeSwipeView*,
                            const bubbleshooter::PresentationSettings*>;
    void Construct(di::SignalBus& signalBus, const bubbleshooter::IntroSequenceConfiguration* introConfig,
                   const bubbleshooter::GameModesConfiguration* gameModes,
                   const lib::localisation::LocalisationService* localisationService, lib::input::InputManager* inputManager,
                   bubbleshooter::GameModeSwipeView* headlessBadge, const bubbleshooter::PresentationSettings* presentation);
    Phase CurrentPhase() const { return phase_; }
    engine::Vector3 BasePosition() const { return basePosition_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameModeSwipe(const lib::bubbleshooter::signals::GameModeSwipeSignal& signal);
    void StopAll();
    void FlyOut();
    void SetY(float y);
    void Play(const char* sound);

    Services services_;
    engine::Vector3 basePosition_{};
    Phase phase_ = Phase::Hidden;
    std::function<void()> onComplete_;
    tween::Tween move_;
    tween::Tween wait_;
    tween::Tween completeDelay_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::level_ui
