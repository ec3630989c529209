#pragma once
// The player aims: held-finger samples are queued and processed with the configured lag, each
// processed sample fires an aim or a cancellation, and the last shot prediction and highlight
// result are kept. Lifting the finger shoots along the kept prediction, or cancels the aim when
// no highlight result came.
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/fsm/AbstractState.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/hopper/LauncherManager.hpp"
#include "level/input/InputManager.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class AimingState : public lib::fsm::AbstractState, public di::IDisposable {
public:
    using Inject = di::Deps<di::SignalBus&, const BubbleShooterConfiguration&, lib::input::InputManager&,
                            HopperManager&, CameraRigManager&, LauncherManager&>;
    // One queued sample: unscaled seconds when it arrived, and the gesture.
    using Sample = std::pair<double, lib::input::InputGesture>;

    // Keeps the configuration and listens to predictions and highlight results for the state's life.
    AimingState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration,
                lib::input::InputManager& inputManager, HopperManager& hopperManager,
                CameraRigManager& cameraRigManager, LauncherManager& launcherManager);
    ~AimingState() override;

    // Push of the flight: the finger was lifted with a highlight result kept.
    const lib::fsm::Transition& Shot() const { return shot_; }
    void SetShot(const lib::fsm::Transition& transition) { shot_ = transition; }
    // Pop back to the interaction: lifted without a highlight result, or the app went away.
    const lib::fsm::Transition& Cancelled() const { return cancelled_; }
    void SetCancelled(const lib::fsm::Transition& transition) { cancelled_ = transition; }
    std::vector<lib::fsm::Transition> TransitionProperties() const override;

    void Enter() override;
    // Fires AimingCancelledSignal and forgets everything of this aim.
    void Leave() override;
    // Removes the input and background subscriptions.
    void Dispose() override;
    // The finger was lifted.
    virtual void OnTouchUp(const lib::input::InputGesture& gesture);
    // Keeps the prediction of the last processed sample.
    virtual void UpdateShotPredictionInfo(const lib::bubbleshooter::signals::ShotPredictionSignal& signal);

    // The aim of a direction from the launcher: the direction to shoot (negated when aiming below the
    // launcher), or nothing when the sample is not a valid aim. aimingSide is -1, 0 or +1.
    static std::optional<engine::Vector3> ValidAimDirection(engine::Vector3 direction, int aimingSide,
                                                            float touchDistance,
                                                            const BubbleShooterConfiguration& configuration);

    // What the state holds of the current aim (tests and subclasses read it).
    const std::deque<Sample>& Samples() const { return samples_; }
    int AimingSide() const { return aimingSide_; }
    float TouchDistance() const { return touchDistance_; }
    const std::optional<lib::bubbleshooter::signals::ShotPredictionSignal>& StoredShotPrediction() const {
        return shotPrediction_;
    }
    bool HasHighlightResult() const { return highlightResult_.has_value(); }

protected:
    // Queues a held-finger sample (now in unscaled time) and processes the queue.
    void OnTouchDown(const lib::input::InputGesture& gesture);
    void OnAppWentToBackground();
    void UpdateHighlightInfo(const lib::bubbleshooter::signals::HighlightResolvedSignal& signal);
    // Removes every sample older than now - delay and processes the last one removed.
    void ProcessQueue(float delay);
    void ProcessSample(const lib::input::InputGesture& gesture);
    // Fires AimingCancelledSignal, forgets the kept prediction and highlight result, empties the queue.
    void CancelAim();
    void ForgetShot();
    void RemoveSubscriptions();
    // The lift of the base state: shoot along the kept prediction or cancel.
    void ShootOrCancel();

    di::SignalBus& signalBus_;
    const BubbleShooterConfiguration& configuration_;
    lib::input::InputManager& inputManager_;
    HopperManager& hopperManager_;
    CameraRigManager& cameraRigManager_;
    LauncherManager& launcherManager_;

    std::deque<Sample> samples_;
    engine::Vector2 lastProcessedPosition_;
    float touchDistance_ = 0.0f;
    int aimingSide_ = 0;
    std::optional<lib::bubbleshooter::signals::ShotPredictionSignal> shotPrediction_;
    std::optional<lib::bubbleshooter::signals::HighlightResolvedSignal> highlightResult_;

private:
    lib::fsm::Transition shot_;
    lib::fsm::Transition cancelled_;
    bool entered_ = false;
};

}  // namespace kq::qb::bubbleshooter
