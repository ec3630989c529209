#pragma once
// The shot bubble flies: the state waits until its view reports the landing.
#include "foundation/fsm/SequenceableState.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class BubbleFlyState : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&>;

    explicit BubbleFlyState(di::SignalBus& signalBus);
    ~BubbleFlyState() override;

    // Listens for BubbleHitRackSignal; subscribed on every entry, so it runs after the launcher's
    // refill and the score, which listen for the whole level.
    void Enter() override;
    void Leave() override;
    void Dispose() override;

private:
    void OnBubbleHitRack();
    void Unsubscribe();

    di::SignalBus& signalBus_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
