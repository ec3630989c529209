/*
 * Shows the hopper, fires IntroStateCompletedSignal and takes Finished, all within Enter. The
 * transition comes last because it may leave this state at once, and Leave attaches the platform
 * to the camera rig.
 */
#include "level/states/IntroState.hpp"

#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

IntroState::IntroState(di::SignalBus& signalBus, IPlatformManager& platformManager, HopperManager& hopperManager)
    : signalBus_(signalBus), platformManager_(platformManager), hopperManager_(hopperManager) {}

void IntroState::Enter() {
    hopperManager_.ShowHopper(true);
    signalBus_.Fire(lib::bubbleshooter::signals::IntroStateCompletedSignal{});
    TakeTransition(finiteStateMachine_, Finished(), "IntroState", "Finished");
}

void IntroState::Leave() { platformManager_.AttachPlatformToCameraRig(); }

}  // namespace kq::qb::bubbleshooter
