/*
 * Drives the badge through the phases Hidden, FlyingIn, Waiting and FlyingOut with tweens on its
 * local height, each step starting the next from its completion callback. The handles of the
 * running move, the wait and the closing delay are kept so that a new signal can kill them in
 * whatever phase they are. The signal's callback rests in onComplete_ until the fly-out moves it
 * into the delay. Awake has to run before the first signal, because the position it records
 * supplies the x and z of every later move.
 */
#include "level_ui/badge/GameModeSwipeView.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void GameModeSwipeView::Construct(Services services) {
    services_ = std::move(services);
    // The headless badge gives up the signals before this one subscribes, so the two do not both
    // answer the same signal.
    if (services_.headlessBadge != nullptr) services_.headlessBadge->HandOverTo(Token());
    if (services_.signalBus != nullptr) {
        services_.signalBus->Subscribe<signals::GameModeSwipeSignal>(this, &GameModeSwipeView::OnGameModeSwipe);
        subscribed_ = true;
    }
}

void GameModeSwipeView::Construct(di::SignalBus& signalBus, const bubbleshooter::IntroSequenceConfiguration* introConfig,
                                  const bubbleshooter::GameModesConfiguration* gameModes,
                                  const lib::localisation::LocalisationService* localisationService,
                                  lib::input::InputManager* inputManager, bubbleshooter::GameModeSwipeView* headlessBadge,
                                  const bubbleshooter::PresentationSettings* presentation) {
    // Returning before the services are filled leaves the bus and touch-up pointers null and
    // subscribed_ false, so OnDestroy has nothing to undo.
    if (presentation != nullptr && presentation->IsInstant()) return;
    Services services;
    services.signalBus = &signalBus;
    if (introConfig != nullptr) services.introConfig = *introConfig;
    services.gameModes = gameModes;
    services.localisationService = localisationService;
    services.onTouchUp = inputManager != nullptr ? &inputManager->OnTouchUp : nullptr;
    services.headlessBadge = headlessBadge;
    Construct(std::move(services));
}

void GameModeSwipeView::Awake() {
    // Recorded before any move: SetY takes x and z from it, and the end of the fly-out restores it
    // whole.
    basePosition_ = GetTransform().LocalPosition();
    GetGameObject().SetActive(false);
}

void GameModeSwipeView::OnDestroy() {
    // The moves and delays are linked to the badge's lifetime and end with it.
    if (services_.onTouchUp != nullptr) services_.onTouchUp->Remove(this);
    // subscribed_ is set only where the bus was found to be non-null, so testing it first makes
    // the pointer access valid.
    if (subscribed_ && !services_.signalBus->IsEnded()) {
        services_.signalBus->TryUnsubscribe<signals::GameModeSwipeSignal>(this, &GameModeSwipeView::OnGameModeSwipe);
    }
}

void GameModeSwipeView::StopAll() {
    // The touch listener goes along with the tweens, because the next wait adds it again.
    if (services_.onTouchUp != nullptr) services_.onTouchUp->Remove(this);
    move_.Kill();
    wait_.Kill();
    completeDelay_.Kill();
}

void GameModeSwipeView::OnGameModeSwipe(const signals::GameModeSwipeSignal& signal) {
    StopAll();  // an earlier signal's moves, wait and callback end here
    onComplete_ = signal.OnComplete;
    const auto mode = services_.gameModes != nullptr ? services_.gameModes->GetConfiguration(signal.GameModeType) : std::nullopt;
    if (!mode) {
        engine::Log::Error(lib::Format("GameModeSwipeView: GameModesConfiguration has no entry for {0}; no badge is shown.",
                                       signal.GameModeType));
        phase_ = Phase::Hidden;
        GetGameObject().SetActive(false);
        SetY(basePosition_.y);
        // The member is emptied before the call, and the badge is already hidden. A callback that
        // fires another GameModeSwipeSignal can therefore store its own callback without this call
        // wiping it.
        if (auto done = std::exchange(onComplete_, {})) done();
        return;
    }
    if (objectiveText != nullptr) {
        // A localisation not yet set up has no phrases: the key is shown.
        const lib::localisation::LocalisationService* texts = services_.localisationService;
        const auto phrase = texts != nullptr && texts->Initialized() ? texts->GetPhrase(mode->DescriptionLocaKey()) : std::nullopt;
        objectiveText->SetText(phrase.value_or(mode->DescriptionLocaKey()));
    }
    if (gameModeIcon != nullptr) gameModeIcon->SetSpriteName(mode->Icon());
    GetGameObject().SetActive(true);
    // The flight runs on local height from -2000 through 0 to 2000. OutBack overshoots 0 a little
    // and settles back; InBack dips slightly before it leaves.
    SetY(-SWIPE_OFFSCREEN_DISTANCE);
    phase_ = Phase::FlyingIn;
    const engine::LifetimeToken token = Token();
    move_ = tween::To<float>([this] { return GetTransform().LocalPosition().y; }, [this](float y) { SetY(y); }, 0.0f,
                             services_.introConfig.GameModeSwipeInTime())
                .SetEase(tween::Ease::OutBack)
                .SetLink(token)
                .OnComplete([this] {
                    // The phase changes before the listener and the delay are set up, since FlyOut
                    // ignores calls in any other phase. Touches during the fly-in have no listener
                    // and do not shorten it.
                    phase_ = Phase::Waiting;
                    if (services_.onTouchUp != nullptr) {
                        services_.onTouchUp->Add(this, [this](const lib::input::InputGesture&) { FlyOut(); });
                    }
                    wait_ = tween::DelayedCall(services_.introConfig.GameModeLabelFreezeTime(), [this] { FlyOut(); }).SetLink(Token());
                });
    Play("ui_gametype_badge_appear");
}

void GameModeSwipeView::FlyOut() {
    // Touch and freeze time both lead here, and the first one wins; the other would find FlyingOut
    // and return.
    if (phase_ != Phase::Waiting) return;
    phase_ = Phase::FlyingOut;
    if (services_.onTouchUp != nullptr) services_.onTouchUp->Remove(this);
    wait_.Kill();
    const engine::LifetimeToken token = Token();
    // The callback is this signal's own: a later signal kills the delay instead of running it.
    completeDelay_ = tween::DelayedCall(services_.introConfig.GameModeDelayToSequenceEndAfterFlyOutStart(),
                                        [done = std::exchange(onComplete_, {})] {
                                            if (done) done();
                                        })
                         .SetLink(token);
    move_ = tween::To<float>([this] { return GetTransform().LocalPosition().y; }, [this](float y) { SetY(y); },
                             SWIPE_OFFSCREEN_DISTANCE, services_.introConfig.GameModeSwipeOutTime())
                .SetEase(tween::Ease::InBack)
                .SetLink(token)
                .OnComplete([this] {
                    phase_ = Phase::Hidden;
                    GetGameObject().SetActive(false);
                    GetTransform().SetLocalPosition(basePosition_);
                });
    Play("ui_gametype_badge_hide");
}

void GameModeSwipeView::SetY(float y) {
    engine::Vector3 position = GetTransform().LocalPosition();
    position.x = basePosition_.x;
    position.y = y;
    position.z = basePosition_.z;
    GetTransform().SetLocalPosition(position);
}

void GameModeSwipeView::Play(const char* sound) {
    if (services_.signalBus != nullptr) services_.signalBus->Fire(lib::audio::PlayAudioEventSignal(sound));
}

}  // namespace kq::qb::level_ui
