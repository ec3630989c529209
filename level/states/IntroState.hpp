#pragma once
// The end of the intro: the launcher is shown, IntroStateCompletedSignal is fired and the player
// gets control. From its leave on the platform follows the camera.
#include "foundation/fsm/SequenceableState.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IPlatformManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class IntroState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<di::SignalBus&, IPlatformManager&, HopperManager&>;

    IntroState(di::SignalBus& signalBus, IPlatformManager& platformManager, HopperManager& hopperManager);

    void Enter() override;
    void Leave() override;

protected:
    di::SignalBus& signalBus_;
    IPlatformManager& platformManager_;
    HopperManager& hopperManager_;
};

}  // namespace kq::qb::bubbleshooter
