#pragma once
// The celebration after a won level, in a headless level: the level-complete label
// (LevelCompleteLabelStateEnteredSignal), the character's win animation, the launch of the bubbles
// left in the launcher, the result screen (LevelResultScreenStateEnteredSignal), then OnFinish once.
// Each step holds for its duration of game time, or ends in the next frame when instant. The
// character's animation and the leftover launch are hooks the app sets (the launcher owns the
// launch); without a launch hook that step ends at once.
#include <functional>

#include "level/headless/PresentationTiming.hpp"
#include "level/services/IEndLevelCelebrationController.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

// Seconds each step holds when timed (the win sequence's configuration gives them in the game).
struct CelebrationTimings {
    float labelAnimationStateDuration = 1.0f;
    float grulkAnimationStateDuration = 1.0f;
    float hopperAnimationStateDuration = 0.5f;
    float resultPanelStateDuration = 1.0f;
};

class EndLevelCelebrationController final : public IEndLevelCelebrationController {
public:
    // Launches the leftover bubbles and calls its argument once they have all been launched.
    using LaunchRemainingBubbles = std::function<void(std::function<void()> onComplete)>;

    using Inject = di::Deps<di::SignalBus&, const PresentationSettings&>;
    using Interfaces = di::Interfaces<IEndLevelCelebrationController>;

    EndLevelCelebrationController(di::SignalBus& signalBus, const PresentationSettings& presentation)
        : signalBus_(signalBus), presentation_(presentation) {}

    void SetTimings(const CelebrationTimings& timings) { timings_ = timings; }
    void SetLaunchRemainingBubbles(LaunchRemainingBubbles launch) { launchRemainingBubbles_ = std::move(launch); }
    void SetCharacterWinAnimation(std::function<void()> play) { characterWinAnimation_ = std::move(play); }

    // Starts the sequence; a second call while it runs or after it ended does nothing.
    void StartSequence() override;
    ::input::Event<>& OnFinish() override { return onFinish_; }
    bool Started() const { return started_; }

private:
    void CharacterStep();
    void HopperStep();
    void ResultStep();

    di::SignalBus& signalBus_;
    const PresentationSettings& presentation_;
    CelebrationTimings timings_;
    LaunchRemainingBubbles launchRemainingBubbles_;
    std::function<void()> characterWinAnimation_;
    bool started_ = false;
    ::input::Event<> onFinish_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter
