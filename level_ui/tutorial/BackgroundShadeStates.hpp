#pragma once
// The tutorial's background shade. The show state presents the shade as a root screen and moves
// on at once, without waiting for it; once the shade has loaded it is hidden by the next
// FTUEBackgroundHideSignal (after any transition of its own has ended). A hide that comes while
// the shade is still loading is remembered, and the shade goes as soon as it has loaded, so that
// it never stays on screen for good. The hide state fires that signal and moves on.
// Neither state is a tutorial state of its own: they fire no tutorial enter or leave signal.
#include <memory>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "level_ui/tutorial/FtueStates.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace storyboard {
class Navigator;
}

namespace kq::qb::ftue {

class FTUEBackgroundShadeCanvasController;

class BackgroundShadeShowState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<di::SignalBus&, lib::configuration::ConfigsProvider*, lib::coroutines::ICoroutineService*,
                            storyboard::Navigator*>;
    BackgroundShadeShowState(di::SignalBus& signalBus, lib::configuration::ConfigsProvider* configsProvider,
                             lib::coroutines::ICoroutineService* coroutineService, storyboard::Navigator* navigator);
    ~BackgroundShadeShowState() override;

    void Enter() override;

    // The shade once it has loaded, until it is dismissed.
    FTUEBackgroundShadeCanvasController* BackgroundShadeCanvas() const { return backgroundShadeCanvas_.Get(); }

private:
    void OnShadeLoaded(FTUEBackgroundShadeCanvasController* shade);
    void OnHide();
    void DismissWhenSettled();

    di::SignalBus& signalBus_;
    std::shared_ptr<const FTUEConfiguration> configuration_;
    lib::coroutines::ICoroutineService* coroutineService_;
    storyboard::Navigator* navigator_;
    engine::ObjectRef<FTUEBackgroundShadeCanvasController> backgroundShadeCanvas_;
    int loading_ = 0;
    bool hideRequested_ = false;
    bool subscribed_ = false;
    engine::Lifetime lifetime_;
};

class BackgroundShadeHideState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<di::SignalBus&>;
    explicit BackgroundShadeHideState(di::SignalBus& signalBus) : signalBus_(signalBus) {}

    void Enter() override;

private:
    di::SignalBus& signalBus_;
};

}  // namespace kq::qb::ftue
