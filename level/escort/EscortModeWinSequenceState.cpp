#include "level/escort/EscortModeWinSequenceState.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/escort/EscortModeIntroState.hpp"
#include "level/services/IEscortCharacterView.hpp"
#include "level/services/IEscortObjectView.hpp"
#include "level/presentation/FadeOutGraphics.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

namespace s = lib::bubbleshooter::signals;

namespace {

void PlaySound(di::SignalBus& bus, const char* name) { bus.Fire(lib::audio::PlayAudioEventSignal(name, 1.0f, false)); }

}  // namespace

EscortModeWinSequenceState::EscortModeWinSequenceState(di::SignalBus& signalBus,
                                                       lib::configuration::ConfigsProvider& configsProvider)
    : signalBus_(signalBus), configsProvider_(configsProvider) {
    signalBus_.Subscribe<s::EscortModeInitializedSignal>(this, &EscortModeWinSequenceState::OnEscortModeInitialized);
    signalBus_.Subscribe<s::LevelCompleteLabelStateEnteredSignal>(
        this, &EscortModeWinSequenceState::OnLevelCompleteLabelStateEntered);
    subscribed_ = true;
}

EscortModeWinSequenceState::~EscortModeWinSequenceState() { Dispose(); }

void EscortModeWinSequenceState::Dispose() {
    lifetime_.End();
    Leave();
    if (!subscribed_) return;
    subscribed_ = false;
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<s::EscortModeInitializedSignal>(this, &EscortModeWinSequenceState::OnEscortModeInitialized);
    signalBus_.TryUnsubscribe<s::LevelCompleteLabelStateEnteredSignal>(
        this, &EscortModeWinSequenceState::OnLevelCompleteLabelStateEntered);
}

void EscortModeWinSequenceState::OnEscortModeInitialized(const s::EscortModeInitializedSignal& signal) {
    auto ref = [](engine::GameObject* o) { return o == nullptr ? engine::ObjectRef<engine::GameObject>{} : o->Ref(); };
    escortObject_ = ref(signal.EscortObject);
    rackEndCharacter_ = ref(signal.RackEndCharacter);
    barrier_ = ref(signal.RackBarrier);
}

IEscortCharacterView* EscortModeWinSequenceState::CharacterView() const {
    engine::GameObject* character = rackEndCharacter_.Get();
    return character == nullptr ? nullptr : character->GetComponent<IEscortCharacterView>();
}

void EscortModeWinSequenceState::Enter() {
    signalBus_.Fire(s::EscortModeWinSequenceStartedSignal{});
    PlaySound(signalBus_, ArriveSound);
    PlaySound(signalBus_, RackEndCharacterHelloSound);
    engine::GameObject* escort = escortObject_.Get();
    IEscortCharacterView* character = CharacterView();
    if (escort == nullptr || character == nullptr) {
        HighFive();
        return;
    }
    engine::Transform* transform = &escort->GetTransform();
    const engine::Vector3 target = character->EscortObjectHighFiveAnchor().Position();
    ::tween::To<engine::Vector3>([transform] { return transform->Position(); },
                                 [transform](engine::Vector3 p) { transform->SetPosition(p); }, target,
                                 MoveToHighFiveDuration)
        .SetEase(::tween::Ease::InOutBack)
        .SetLink(lifetime_.Token())
        .OnComplete([this] { Whirl(); });
}

void EscortModeWinSequenceState::Whirl() {
    PlaySound(signalBus_, EscortModeIntroState::WhirlSound);
    engine::GameObject* escort = escortObject_.Get();
    if (escort == nullptr) {
        HighFive();
        return;
    }
    WhirlAboutLocalZ(*escort, EscortModeIntroState::WhirlDegrees, EscortModeIntroState::WhirlDuration,
                     EscortModeIntroState::WhirlDelay, lifetime_.Token())
        .OnComplete([this] { HighFive(); });
}

void EscortModeWinSequenceState::HighFive() {
    IEscortCharacterView* character = CharacterView();
    if (character != nullptr) {
        waitingForHighFive_ = true;
        character->OnHighFiveAnimationFinished().Remove(this);
        character->OnHighFiveAnimationFinished().Add(this, [this] { OnHighFiveAnimationFinished(); });
        character->PlayHighFiveAnimation();
    }
    if (engine::GameObject* escort = escortObject_.Get()) {
        if (auto* view = escort->GetComponent<IEscortObjectView>()) view->PlayHighFiveAnimation();
    }
    // Without the character there is nothing to wait for.
    if (character == nullptr) TakeTransition(finiteStateMachine_, Finished(), "EscortModeWinSequenceState", "Finished");
}

void EscortModeWinSequenceState::OnHighFiveAnimationFinished() {
    if (!waitingForHighFive_) return;
    Leave();
    TakeTransition(finiteStateMachine_, Finished(), "EscortModeWinSequenceState", "Finished");
}

void EscortModeWinSequenceState::Leave() {
    waitingForHighFive_ = false;
    if (IEscortCharacterView* character = CharacterView()) character->OnHighFiveAnimationFinished().Remove(this);
}

void EscortModeWinSequenceState::OnLevelCompleteLabelStateEntered() {
    engine::GameObject* barrier = barrier_.Get();
    if (barrier == nullptr) return;
    const auto loaded = configsProvider_.Get<GameWonSequenceConfiguration>();
    const GameWonSequenceConfiguration config = loaded ? *loaded : GameWonSequenceConfiguration{};
    engine::Transform* transform = &barrier->GetTransform();
    engine::Vector3 target = transform->LocalPosition();
    target.y = config.RackBarrierMoveDistance();
    ::tween::To<engine::Vector3>([transform] { return transform->LocalPosition(); },
                                 [transform](engine::Vector3 p) { transform->SetLocalPosition(p); }, target,
                                 config.RackBarrierMoveDuration())
        .SetEase(config.RackBarrierMoveEasing())
        .SetLink(barrier->Token());
    FadeOutGraphics(*barrier, config.RackBarrierFadeDuration());
}

}  // namespace kq::qb::bubbleshooter
