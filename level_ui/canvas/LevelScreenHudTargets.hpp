#pragma once
// The level's canvas as the board's effects see it, served by the level screen: its charge bar and
// its top bar's collectible counter, while a level screen is up (none before it is made or after
// it is gone). The screen hands itself over when it is constructed; the reference is weak, so a
// destroyed screen is gone from here whichever of the two ends first.
#include "level/services/ILevelCanvas.hpp"
#include "level_ui/canvas/BaseBubbleshooterCanvasController.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::qb::level_ui {

class LevelScreenHudTargets final : public bubbleshooter::ILevelCanvas {
public:
    using Interfaces = di::Interfaces<bubbleshooter::ILevelCanvas>;

    void SetScreen(BaseBubbleshooterCanvasController* screen) { screen_ = engine::ObjectRef<BaseBubbleshooterCanvasController>(screen); }
    BaseBubbleshooterCanvasController* Screen() const { return screen_.Get(); }

    bubbleshooter::IChargeBarVfxTarget* ChargeBar() override {
        BaseBubbleshooterCanvasController* screen = screen_.Get();
        return screen != nullptr ? screen->ChargeBar() : nullptr;
    }
    bubbleshooter::ICollectibleCounterTarget* TopBar() override {
        BaseBubbleshooterCanvasController* screen = screen_.Get();
        return screen != nullptr ? screen->TopBar() : nullptr;
    }

private:
    engine::ObjectRef<BaseBubbleshooterCanvasController> screen_;
};

}  // namespace kq::qb::level_ui
