/*
 * Holds at most one LevelTimeUpSignal subscription and forwards the signal to the callback given
 * to Start. Stop can be repeated, and the destructor calls it too.
 */
#include "level/states/LevelTimeUpListener.hpp"

#include "level/signals/LevelTimeUpSignal.hpp"

namespace kq::qb::bubbleshooter {

using lib::bubbleshooter::signals::LevelTimeUpSignal;

LevelTimeUpListener::LevelTimeUpListener(di::SignalBus& signalBus) : signalBus_(signalBus) {}

LevelTimeUpListener::~LevelTimeUpListener() { Stop(); }

void LevelTimeUpListener::Start(std::function<void()> onTimeUp) {
    // A second Start replaces the earlier callback instead of adding another subscription.
    Stop();
    signalBus_.Subscribe<LevelTimeUpSignal>(this, [onTimeUp = std::move(onTimeUp)] { onTimeUp(); });
    listening_ = true;
}

void LevelTimeUpListener::Stop() {
    // An ended bus has already dropped the subscription.
    if (listening_ && !signalBus_.IsEnded()) signalBus_.TryUnsubscribe<LevelTimeUpSignal>(this);
    listening_ = false;
}

}  // namespace kq::qb::bubbleshooter
