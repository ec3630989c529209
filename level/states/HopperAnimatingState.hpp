#pragma once
// The launcher swaps its bubbles: input is locked until the swap animation has ended.
#include "foundation/fsm/SequenceableState.hpp"
#include "level/hopper/HopperManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class HopperAnimatingState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<di::SignalBus&, HopperManager&>;

    HopperAnimatingState(di::SignalBus& signalBus, HopperManager& hopperManager);

    // UI input and gestures off.
    void Enter() override;
    // Finished once the launcher no longer animates.
    void DoWork() override;
    // All input on again.
    void Leave() override;

private:
    di::SignalBus& signalBus_;
    HopperManager& hopperManager_;
};

}  // namespace kq::qb::bubbleshooter
