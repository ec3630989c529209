#pragma once
// Places the camera at the top of the board and uncovers the loading screen; moves on when the
// screen reports it is hidden, or at once when it was not shown (then no report ever comes).
#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::signals {
class LoadingScreenSignal;
}

namespace kq::qb::bubbleshooter {

class LoadingScreenHidingState : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, lib::scenes::ILoadingScreen&, CameraRigManager&>;

    LoadingScreenHidingState(di::SignalBus& signalBus, lib::scenes::ILoadingScreen& loadingScreen,
                             CameraRigManager& cameraRigManager);
    ~LoadingScreenHidingState() override;

    void Enter() override;
    void Leave() override;
    void Dispose() override;

private:
    void OnLoadingScreen(const lib::signals::LoadingScreenSignal& signal);
    void Unsubscribe();

    di::SignalBus& signalBus_;
    lib::scenes::ILoadingScreen& loadingScreen_;
    CameraRigManager& cameraRigManager_;
    bool subscribed_ = false;
};

}  // namespace kq::qb::bubbleshooter
