#pragma once
// Declares the level's aiming, prediction, flight-end and highlight signals on the level's bus.
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {

inline void DeclareShotSignals(di::SignalBus& bus) {
    bus.DeclareSignal<AimingSignal>();
    bus.DeclareSignal<ShotPredictionSignal>();
    bus.DeclareSignal<AimingCancelledSignal>();
    bus.DeclareSignal<BubbleHitRackSignal>();
    bus.DeclareSignal<HighlightResolvedSignal>();
}

}  // namespace kq::lib::bubbleshooter::signals
