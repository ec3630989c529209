#pragma once
// How the level's headless presentation plays its views: TIMED lets every view take its duration on
// the game clock (tweens and delayed calls), INSTANT finishes every view by the next frame. The app
// binds one PresentationSettings in the level context and every headless view reads it.
#include <cstdint>
#include <functional>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

enum class PresentationTiming : std::int32_t { Timed = 0, Instant = 1 };
QB_ENUM_NAMES(PresentationTiming, Timed, Instant)

class PresentationSettings {
public:
    explicit PresentationSettings(PresentationTiming timing = PresentationTiming::Timed) : timing_(timing) {}

    PresentationTiming Timing() const { return timing_; }
    void SetTiming(PresentationTiming timing) { timing_ = timing; }
    bool IsInstant() const { return timing_ == PresentationTiming::Instant; }

    // The time a view takes: its own duration when timed, none when instant.
    float Duration(float timedSeconds) const { return IsInstant() ? 0.0f : timedSeconds; }

    // Runs the action once Duration(timedSeconds) of game time has passed, at the earliest in the
    // next frame; nothing once the owner has ended.
    tween::Tween After(float timedSeconds, std::function<void()> action, engine::LifetimeToken owner) const;

    // How long one group of board animations plays when timed, seconds.
    float rackAnimationGroupDuration = 0.3f;
    // How long the continue offer stays on screen before its answer when timed, seconds.
    float continueOfferAnswerDelay = 1.0f;

private:
    PresentationTiming timing_;
};

}  // namespace kq::qb::bubbleshooter
