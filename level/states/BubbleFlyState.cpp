/*
 * Turns one BubbleHitRackSignal into one Finished transition. The handler, Leave, Dispose and the
 * destructor all go through the same Unsubscribe, which subscribed_ makes harmless to repeat.
 */
#include "level/states/BubbleFlyState.hpp"

#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

BubbleFlyState::BubbleFlyState(di::SignalBus& signalBus) : signalBus_(signalBus) {}

// The qualified call names this class's version, since virtual dispatch inside a destructor cannot
// reach a derived override.
BubbleFlyState::~BubbleFlyState() { BubbleFlyState::Dispose(); }

void BubbleFlyState::Enter() {
    signalBus_.Subscribe<signals::BubbleHitRackSignal>(this, &BubbleFlyState::OnBubbleHitRack);
    subscribed_ = true;
}

void BubbleFlyState::Leave() { Unsubscribe(); }

void BubbleFlyState::Dispose() { Unsubscribe(); }

void BubbleFlyState::Unsubscribe() {
    if (subscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::BubbleHitRackSignal>(this, &BubbleFlyState::OnBubbleHitRack);
    }
    subscribed_ = false;
}

void BubbleFlyState::OnBubbleHitRack() {
    // Dropped before the transition, so a second hit signal cannot move the machine again.
    Unsubscribe();
    TakeTransition(finiteStateMachine_, Finished(), "BubbleFlyState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
