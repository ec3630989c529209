#include "level/states/RackAnimatingState.hpp"

#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

RackAnimatingState::RackAnimatingState(di::SignalBus& signalBus, IRackAnimationsManager& rackAnimationsManager,
                                       GrulkManager& grulkManager)
    : signalBus_(signalBus), rackAnimationsManager_(rackAnimationsManager), grulkManager_(grulkManager) {}

RackAnimatingState::~RackAnimatingState() { RackAnimatingState::Dispose(); }

void RackAnimatingState::Enter() {
    grulkManager_.ExecutePreparedAnimationTrigger();
    grulkManager_.SetRackResolve(true);
    waiting_ = true;
    rackAnimationsManager_.RackAnimationFinished().Add(this, [this] { OnRackAnimationFinished(); });
    // With nothing to replay the animations end inside this call, within the frame of the landing.
    signalBus_.Fire(lib::bubbleshooter::signals::TriggerRackAnimationSignal{});
}

void RackAnimatingState::Leave() { grulkManager_.SetRackResolve(false); }

void RackAnimatingState::Dispose() {
    // A state that is not waiting touches no service, so it may outlive them.
    if (waiting_) rackAnimationsManager_.RackAnimationFinished().Remove(this);
    waiting_ = false;
}

void RackAnimatingState::OnRackAnimationFinished() {
    Dispose();
    TakeTransition(finiteStateMachine_, Finished(), "RackAnimatingState", "Finished");
}

}  // namespace kq::qb::bubbleshooter
