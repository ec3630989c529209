#pragma once
// Stands in for the full-screen loading canvas until the screen framework builds it. It keeps
// the canvas's contract: showing locks input (one counted disable request) and announces
// WillAppear, then DidAppear a frame later, when it calls the show callback once; hiding
// announces WillHide, then a frame later unlocks input and announces DidHide. Showing while shown
// and hiding while hidden do nothing at all.
#include <functional>

#include "apps/standins/StandIn.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::standins {

class LoadingScreen final : public StandIn<LoadingScreen> {
public:
    using Inject = di::Deps<di::SignalBus&, lib::coroutines::ICoroutineService&>;
    LoadingScreen(di::SignalBus& signalBus, lib::coroutines::ICoroutineService& coroutines);

    void ShowLoadingScreen(std::function<void()> didAppear = {});
    void HideLoadingScreen();
    // True from a show until the next hide.
    bool IsShown() const { return isShown_; }

private:
    engine::Routine AppearNextFrame(std::function<void()> didAppear, engine::LifetimeToken alive);
    engine::Routine HideNextFrame(engine::LifetimeToken alive);
    void Fire(lib::signals::LoadingScreenSignal::Event event);

    di::SignalBus& signalBus_;
    lib::coroutines::ICoroutineService& coroutines_;
    bool isShown_ = false;
    engine::Lifetime lifetime_;
};

}  // namespace kq::standins
