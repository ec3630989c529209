#pragma once
// The game-mode badge of a headless level: on GameModeSwipeSignal it records the mode shown and
// calls the signal's OnComplete once the badge has slid in, held and started to slide out
// (swipe-in + freeze + the delay after the fly-out's start, in game time), or in the next frame
// when instant.
#include <optional>
#include <vector>

#include "foundation/GameModeType.hpp"
#include "level/headless/PresentationTiming.hpp"
#include "level/signals/GameModeSwipeSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

// Seconds of the badge (the intro sequence's configuration gives them in the game).
struct GameModeSwipeTimings {
    float gameModeSwipeInTime = 0.3f;
    float gameModeLabelFreezeTime = 1.0f;
    float gameModeSwipeOutTime = 0.3f;
    float gameModeDelayToSequenceEndAfterFlyOutStart = 0.2f;

    // From the signal to OnComplete.
    float TimeToComplete() const {
        return gameModeSwipeInTime + gameModeLabelFreezeTime + gameModeDelayToSequenceEndAfterFlyOutStart;
    }
};

class GameModeSwipeView final : public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, const PresentationSettings&>;
    using Interfaces = di::Interfaces<di::IDisposable>;

    GameModeSwipeView(di::SignalBus& signalBus, const PresentationSettings& presentation);
    ~GameModeSwipeView() override;
    GameModeSwipeView(const GameModeSwipeView&) = delete;
    GameModeSwipeView& operator=(const GameModeSwipeView&) = delete;

    void SetTimings(const GameModeSwipeTimings& timings) { timings_ = timings; }
    // A drawn badge (the level screen's) shows the signals from now on and runs their OnComplete,
    // for as long as the object of the token lives; a level without one keeps this badge's timing.
    void HandOverTo(engine::LifetimeToken view) { view_ = std::move(view); }
    // The modes whose badge was shown, in order.
    const std::vector<GameModeType>& ShownGameModes() const { return shown_; }

    void Dispose() override;

private:
    void OnGameModeSwipe(const lib::bubbleshooter::signals::GameModeSwipeSignal& signal);

    di::SignalBus& signalBus_;
    const PresentationSettings& presentation_;
    GameModeSwipeTimings timings_;
    std::vector<GameModeType> shown_;
    bool disposed_ = false;
    engine::Lifetime lifetime_;
    std::optional<engine::LifetimeToken> view_;  // none: no drawn badge took over
};

}  // namespace kq::qb::bubbleshooter
