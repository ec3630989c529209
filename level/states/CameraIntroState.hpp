#pragma once
// The camera scrolls from the top of the board down to its lowest row; the first touch speeds the
// scroll up. Moves on when the scroll is over (at once when the camera is already there).
#include "foundation/fsm/SequenceableState.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/input/InputManager.hpp"
#include "level/services/IPlatformManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

class CameraIntroState : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<const IntroSequenceConfiguration&, CameraRigManager&, lib::input::InputManager&,
                            IPlatformManager&>;

    CameraIntroState(const IntroSequenceConfiguration& introSequence, CameraRigManager& cameraRigManager,
                     lib::input::InputManager& inputManager, IPlatformManager& platformManager);
    ~CameraIntroState() override;

    void Enter() override;
    // Removes the touch handler; a scroll still running no longer moves the machine.
    void Leave() override;
    void Dispose() override;

private:
    void OnTouchStart();
    void OnIntroComplete();
    void RemoveTouchHandler();

    const IntroSequenceConfiguration& introSequence_;
    CameraRigManager& cameraRigManager_;
    lib::input::InputManager& inputManager_;
    IPlatformManager& platformManager_;
    // Completions of scrolls started by this state's current entry.
    std::unique_ptr<engine::Lifetime> entry_;
    bool listening_ = false;
};

}  // namespace kq::qb::bubbleshooter
