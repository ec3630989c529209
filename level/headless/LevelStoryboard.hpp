#pragma once
// The level scene's screens in a headless level: there is no canvas to present, so when the level
// context starts the storyboard "presents" its root screen in the next frame, firing
// UiStoryboardLoadedSignal once, which starts the level's set-up.
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

class LevelStoryboard final : public di::IInitializable {
public:
    using Inject = di::Deps<di::SignalBus&>;
    using Interfaces = di::Interfaces<di::IInitializable>;

    explicit LevelStoryboard(di::SignalBus& signalBus) : signalBus_(signalBus) {}

    // Presents the root screen in the next frame.
    void Initialize() override;
    // Fires UiStoryboardLoadedSignal now, the first time only.
    void PresentRootScreen();
    bool Presented() const { return presented_; }

private:
    di::SignalBus& signalBus_;
    bool presented_ = false;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
