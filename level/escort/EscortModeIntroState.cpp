/*
 * Plays the escort opening ahead of the common intro: a delay, the fly-in of barrier and escort
 * object, then a whirl. Each stage starts the next from its completion callback, and the last one
 * calls IntroState::Enter. The objects come from the initialization signal, which has to arrive
 * before the fly-in. If the escort object is missing, its movements are skipped but the chain
 * still reaches the common intro.
 */
#include "level/escort/EscortModeIntroState.hpp"

#include <memory>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/signals/EscortModeInitializedSignal.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

namespace s = lib::bubbleshooter::signals;

::tween::Tween WhirlAboutLocalZ(engine::GameObject& object, float degrees, float duration, float delay,
                                engine::LifetimeToken owner) {
    engine::Transform* transform = &object.GetTransform();
    const engine::Quaternion start = transform->LocalRotation();
    // Shared by the getter and setter lambdas, which outlive this call.
    auto angle = std::make_shared<float>(0.0f);
    return ::tween::To<float>([angle] { return *angle; },
                              [angle, transform, start](float a) {
                                  *angle = a;
                                  // Each update turns from the stored start rotation by the whole
                                  // angle, so errors do not add up. Animating the angle instead of
                                  // two rotations also keeps full turns: 360 degrees is a complete
                                  // spin, although its start and end rotations match.
                                  transform->SetLocalRotation(start * engine::Quaternion::AngleAxisZ(a));
                              },
                              degrees, duration)
        .SetDelay(delay)
        .SetEase(::tween::Ease::InOutBack)
        .SetLink(std::move(owner));
}

EscortModeIntroState::EscortModeIntroState(di::SignalBus& signalBus, IPlatformManager& platformManager,
                                           HopperManager& hopperManager)
    : IntroState(signalBus, platformManager, hopperManager) {
    // Subscribed in the constructor, so a signal sent before this state is entered is not missed.
    signalBus_.Subscribe<s::EscortModeInitializedSignal>(this, &EscortModeIntroState::OnEscortModeInitialized);
    subscribed_ = true;
}

EscortModeIntroState::~EscortModeIntroState() { Dispose(); }

void EscortModeIntroState::Dispose() {
    // Runs before the subscription check. It ends the token that the delayed call and the escort
    // tweens are linked to, as their callbacks use this object.
    lifetime_.End();
    if (!subscribed_) return;
    subscribed_ = false;
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<s::EscortModeInitializedSignal>(this, &EscortModeIntroState::OnEscortModeInitialized);
    }
}

void EscortModeIntroState::OnEscortModeInitialized(const s::EscortModeInitializedSignal& signal) {
    escortObject_ = signal.EscortObject == nullptr ? engine::ObjectRef<engine::GameObject>{} : signal.EscortObject->Ref();
    barrier_ = signal.RackBarrier == nullptr ? engine::ObjectRef<engine::GameObject>{} : signal.RackBarrier->Ref();
}

void EscortModeIntroState::Enter() {
    // The base Enter is deliberately not called here; it runs at the end of the whirl.
    current_ = ::tween::DelayedCall(StartDelay, [this] { FlyIn(); }, true).SetLink(lifetime_.Token());
}

void EscortModeIntroState::FlyIn() {
    if (engine::GameObject* barrier = barrier_.Get()) {
        engine::Transform* transform = &barrier->GetTransform();
        // The end position has to be read before the barrier is moved to its starting point. Its
        // tween is linked to the barrier itself, and no later stage waits for it.
        const engine::Vector3 placed = transform->LocalPosition();
        barrier->SetActive(true);
        transform->SetLocalPosition({0.0f, 1.0f, 0.0f});
        ::tween::To<engine::Vector3>([transform] { return transform->LocalPosition(); },
                                     [transform](engine::Vector3 p) { transform->SetLocalPosition(p); }, placed,
                                     BarrierMoveDuration)
            .SetEase(::tween::Ease::OutBack)
            .SetLink(barrier->Token());
    }
    engine::GameObject* escort = escortObject_.Get();
    if (escort != nullptr) escort->SetActive(true);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal(HelloSound, 1.0f, false));
    if (escort == nullptr) {
        Whirl();
        return;
    }
    engine::Transform* transform = &escort->GetTransform();
    const engine::Vector3 placed = transform->Position();
    // Applied at once, so the object already waits at the starting point during the tween's delay.
    transform->SetPosition({0.0f, -1.0f, 0.0f});
    current_ = ::tween::To<engine::Vector3>([transform] { return transform->Position(); },
                                            [transform](engine::Vector3 p) { transform->SetPosition(p); }, placed,
                                            EscortObjectMoveDuration)
                   .SetDelay(EscortObjectMoveDelay)
                   .SetEase(::tween::Ease::OutBack)
                   .SetLink(lifetime_.Token())
                   .OnComplete([this] { Whirl(); });
}

void EscortModeIntroState::Whirl() {
    signalBus_.Fire(lib::audio::PlayAudioEventSignal(WhirlSound, 1.0f, false));
    // Looked up again because the object may have gone since the fly-in began.
    engine::GameObject* escort = escortObject_.Get();
    if (escort == nullptr) {
        // Both branches must lead to this call, or the common intro would never begin.
        IntroState::Enter();
        return;
    }
    current_ = WhirlAboutLocalZ(*escort, WhirlDegrees, WhirlDuration, WhirlDelay, lifetime_.Token())
                   .OnComplete([this] { IntroState::Enter(); });
}

}  // namespace kq::qb::bubbleshooter
