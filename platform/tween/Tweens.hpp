#pragma once
// The tweening calls game code makes; each acts on the current TweenManager.
//
//   tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f).SetEase(tween::Ease::OutQuad);
//   tween::DelayedCall(0.5f, [&] { Spawn(); });
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/tween/TweenManager.hpp"

namespace tween {

// Tweens a value from what the getter gives when the tween starts to endValue.
template <TweenValue T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T endValue, float duration) {
    return TweenManager::Current().To<T>(std::move(getter), std::move(setter), endValue, duration);
}

// Shakes a position around where it was at the start, ending exactly there.
inline Tween Shake(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                   float duration, engine::Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true) {
    return TweenManager::Current().Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                                         fadeOut);
}

// Moves a position along straight segments through the waypoints at constant speed.
inline Tween Path(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                  const std::vector<engine::Vector3>& waypoints, float duration) {
    return TweenManager::Current().Path(std::move(getter), std::move(setter), waypoints, duration);
}

// Runs the callback on the first frame at which its clock has advanced by at least delay.
inline Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false) {
    return TweenManager::Current().DelayedCall(delay, std::move(callback), ignoreTimeScale);
}

inline Sequence NewSequence() { return TweenManager::Current().NewSequence(); }

// A punch's offset at progress t (0..1), as a fraction of the punch: vibrato half-swings whose size
// fades out to 0 at the end; a swing back past the rest value is scaled by elasticity (0: never
// past it, 1: as far back as forward).
float PunchOffset(float t, int vibrato, float elasticity);

// Punches a scale: it swings by up to `punch` around the value the getter gives at the start and
// settles back on exactly that value. The ease shapes the progress through the swings.
Tween PunchScale(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                 engine::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

// Kills the top-level tweens tagged with the id; returns how many.
inline int Kill(int64_t id, bool complete = false) { return TweenManager::Current().Kill(id, complete); }

inline int KillAll(bool complete = false) { return TweenManager::Current().KillAll(complete); }

// Pre-sizes the pools; the game asks for 1000 tweens and 300 sequences at start-up.
inline void SetTweensCapacity(int tweens, int sequences) { TweenManager::Current().SetCapacity(tweens, sequences); }

}  // namespace tween
