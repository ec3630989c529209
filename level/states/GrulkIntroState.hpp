#pragma once
// The level character appears on its platform; moves on after the configured delay, or when its
// intro animation has ended when no delay is configured.
#include <memory>

#include "foundation/fsm/SequenceableState.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/grulk/GrulkManager.hpp"
#include "level/input/InputManager.hpp"
#include "level/services/IPlatformManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

class GrulkIntroState : public lib::fsm::SequenceableState, public di::IDisposable {
public:
    using Inject = di::Deps<const IntroSequenceConfiguration&, GrulkManager&, lib::input::InputManager&,
                            IPlatformManager&>;

    GrulkIntroState(const IntroSequenceConfiguration& introSequence, GrulkManager& grulkManager,
                    lib::input::InputManager& inputManager, IPlatformManager& platformManager);
    ~GrulkIntroState() override;

    // Reads the intro timings at this moment.
    void Enter() override;
    // Removes the intro-animation handler and drops a pending delay.
    void Leave() override;
    void Dispose() override;

private:
    void OnIntroFinished();
    void RemoveHandlers();

    const IntroSequenceConfiguration& introSequence_;
    GrulkManager& grulkManager_;
    lib::input::InputManager& inputManager_;
    IPlatformManager& platformManager_;
    tween::Tween delay_;
    std::unique_ptr<engine::Lifetime> entry_;
};

}  // namespace kq::qb::bubbleshooter
