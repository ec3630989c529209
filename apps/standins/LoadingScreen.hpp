#pragma once
// Stands in for the full-screen loading canvas until the screen framework builds it: a component
// of the loading-canvas template, which the project context instantiates once among the objects
// that survive scene loads. It keeps the canvas's contract: showing locks input (one counted
// disable request) and announces WillAppear, then DidAppear a frame later, when it calls the show
// callback once; hiding announces WillHide, then a frame later unlocks input and announces
// DidHide. Showing while shown and hiding while hidden do nothing at all.
#include <functional>

#include "apps/standins/StandIn.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::standins {

class LoadingScreen final : public engine::Component,
                            public lib::scenes::ILoadingScreen,
                            public StandIn<LoadingScreen> {
public:
    // The class name the loading-canvas template gives its component.
    static constexpr const char* FullName = "KQ.QB.UI.LoadingScreen";

    using Interfaces = di::Interfaces<lib::scenes::ILoadingScreen>;
    using Inject = di::Deps<di::SignalBus&, lib::coroutines::ICoroutineService&>;
    LoadingScreen();
    void Construct(di::SignalBus& signalBus, lib::coroutines::ICoroutineService& coroutines);

    void ShowLoadingScreen(std::function<void()> didAppear) override;
    void ShowLoadingScreen() { ShowLoadingScreen(std::function<void()>{}); }
    void HideLoadingScreen() override;
    bool IsShown() const override { return isShown_; }

private:
    engine::Routine AppearNextFrame(std::function<void()> didAppear, engine::LifetimeToken alive);
    engine::Routine HideNextFrame(engine::LifetimeToken alive);
    void Fire(lib::signals::LoadingScreenSignal::Event event);

    di::SignalBus* signalBus_ = nullptr;
    lib::coroutines::ICoroutineService* coroutines_ = nullptr;
    bool isShown_ = false;
    engine::Lifetime lifetime_;
};

}  // namespace kq::standins
