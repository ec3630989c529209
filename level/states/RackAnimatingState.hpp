#pragma once
// The board replays the shot's resolution: the state plays the character's prepared reaction,
// starts the board animations and waits until they have ended (at once when there is nothing).
#include "foundation/fsm/SequenceableState.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class RackAnimatingState : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, IRackAnimationsManager&, GrulkManager&>;

    RackAnimatingState(di::SignalBus& signalBus, IRackAnimationsManager& rackAnimationsManager,
                       GrulkManager& grulkManager);
    ~RackAnimatingState() override;

    void Enter() override;
    // The character stops reacting to the board.
    void Leave() override;
    // Removes the animation-finished handler.
    void Dispose() override;

private:
    void OnRackAnimationFinished();

    di::SignalBus& signalBus_;
    IRackAnimationsManager& rackAnimationsManager_;
    GrulkManager& grulkManager_;
    // The finished handler is registered only while the state waits for the animations.
    bool waiting_ = false;
};

}  // namespace kq::qb::bubbleshooter
