/*
 * Remembers the latest power spawn and turns it into a pause on the next entry. The subscription
 * is made in the constructor rather than in Enter, so a spawn signalled while another state is
 * current still counts.
 */
#include "level/states/GrulkPowerSpawnState.hpp"

#include "foundation/tween/TweenUtils.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

GrulkPowerSpawnState::GrulkPowerSpawnState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration)
    : signalBus_(signalBus), configuration_(configuration) {
    signalBus_.Subscribe<signals::GrulkPowerSpawnSignal>(this, &GrulkPowerSpawnState::OnGrulkPowerSpawn);
    subscribed_ = true;
}

GrulkPowerSpawnState::~GrulkPowerSpawnState() { GrulkPowerSpawnState::Dispose(); }

void GrulkPowerSpawnState::OnGrulkPowerSpawn(const signals::GrulkPowerSpawnSignal& signal) {
    // Replaces the kept list instead of adding to it: after two signals before an entry, only the
    // second decides whether there is a pause.
    entities_ = signal.Entities;
}

void GrulkPowerSpawnState::Enter() {
    // A kept list of two entities gives the configured delay; no signal, or a signal with an empty
    // list, gives 0.
    const bool spawned = entities_.has_value() && !entities_->empty();
    const float delay = spawned ? configuration_.GrulkPowersSpawnStateDelay() : 0.0f;
    // Used up here, so the next entry pauses only after a new signal.
    entities_.reset();
    entry_ = std::make_unique<engine::Lifetime>();
    const engine::LifetimeToken token = entry_->Token();
    // With no delay the transition is taken inside this call.
    delay_ = lib::tween::TweenUtils::DelayedExecute(delay, [this, token] {
        if (!token.Alive()) return;
        delay_ = tween::Tween();
        entry_.reset();
        TakeTransition(finiteStateMachine_, Finished(), "GrulkPowerSpawnState", "Finished");
    });
}

void GrulkPowerSpawnState::Leave() {
    delay_.Kill();
    delay_ = tween::Tween();
    entry_.reset();
}

void GrulkPowerSpawnState::Dispose() {
    Leave();
    if (subscribed_ && !signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::GrulkPowerSpawnSignal>(this, &GrulkPowerSpawnState::OnGrulkPowerSpawn);
    }
    subscribed_ = false;
}

}  // namespace kq::qb::bubbleshooter
