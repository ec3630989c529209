/*
 * Turns a held finger into a stream of aims and, on lift, into either a shot or a cancelled aim.
 * Touch samples wait in a queue, and ProcessSample checks the newest one that is due and fires
 * AimingSignal. The predicted shot and its highlight come back as signals, whose handlers keep the
 * latest of each. ShootOrCancel reads those two kept values, so they must have arrived before it
 * runs. Enter and Leave bracket the touch and background subscriptions.
 */
#include "level/states/AimingState.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"
#include "platform/engine/Time.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

namespace {

// The unsigned angle in degrees between two directions, 0 when either has no length.
float AngleInDegrees(engine::Vector3 from, engine::Vector3 to) {
    // One square root of the multiplied squared lengths gives the product of both lengths, and the
    // check below avoids dividing by zero.
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
    // the clamp.
    const float dot = std::clamp((from.x * to.x + from.y * to.y + from.z * to.z) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * (180.0f / 3.14159265358979f);
}

int SignOf(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

}  // namespace

AimingState::AimingState(di::SignalBus& signalBus, const BubbleShooterConfiguration& configuration,
                         lib::input::InputManager& inputManager, HopperManager& hopperManager,
                         CameraRigManager& cameraRigManager, LauncherManager& launcherManager)
    : signalBus_(signalBus),
      configuration_(configuration),
      inputManager_(inputManager),
      hopperManager_(hopperManager),
      cameraRigManager_(cameraRigManager),
      launcherManager_(launcherManager) {
    signalBus_.Subscribe<signals::ShotPredictionSignal>(this, &AimingState::UpdateShotPredictionInfo);
    signalBus_.Subscribe<signals::HighlightResolvedSignal>(this, &AimingState::UpdateHighlightInfo);
}

AimingState::~AimingState() {
    RemoveSubscriptions();
    // The bus can end before this state is destroyed, and then the unsubscribing is skipped.
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<signals::ShotPredictionSignal>(this, &AimingState::UpdateShotPredictionInfo);
        signalBus_.TryUnsubscribe<signals::HighlightResolvedSignal>(this, &AimingState::UpdateHighlightInfo);
    }
}

std::vector<lib::fsm::Transition> AimingState::TransitionProperties() const { return {shot_, cancelled_}; }

void AimingState::Enter() {
    inputManager_.OnTouchDown.Add(this, [this](const lib::input::InputGesture& g) { OnTouchDown(g); });
    inputManager_.OnTouchUp.Add(this, [this](const lib::input::InputGesture& g) { OnTouchUp(g); });
    signalBus_.Subscribe<lib::AppWentToBackgroundSignal>(this, &AimingState::OnAppWentToBackground);
    entered_ = true;
}

void AimingState::Leave() {
    RemoveSubscriptions();
    // Fired without checking how the aim ended, so a leave after a shot announces it too.
    signalBus_.Fire(signals::AimingCancelledSignal{});
    ForgetShot();
    samples_.clear();
    touchDistance_ = 0.0f;
    aimingSide_ = 0;
}

void AimingState::Dispose() { RemoveSubscriptions(); }

void AimingState::RemoveSubscriptions() {
    // Outside an entry nothing is registered, so a state that is not current touches no service.
    if (!entered_) return;
    // Leave, Dispose and the destructor all come through here; clearing the flag makes a repeated
    // call return early.
    entered_ = false;
    inputManager_.OnTouchDown.Remove(this);
    inputManager_.OnTouchUp.Remove(this);
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<lib::AppWentToBackgroundSignal>(this, &AimingState::OnAppWentToBackground);
    }
}

void AimingState::OnTouchDown(const lib::input::InputGesture& gesture) {
    samples_.emplace_back(engine::Time::RealtimeSinceStartup(), gesture);
    ProcessQueue(configuration_.AimingDelayInSeconds());
}

void AimingState::OnTouchUp(const lib::input::InputGesture&) {
    // Clearing the position keeps the repeat check in ProcessSample from dropping a sample at the
    // spot processed last.
    lastProcessedPosition_ = engine::Vector2{};
    // A tap shorter than the aiming lag still aims with its newest sample.
    if (!shotPrediction_) ProcessQueue(0.0f);
    ShootOrCancel();
}

void AimingState::ShootOrCancel() {
    // Only the arrival of a highlight result counts: one whose HighlightingData is null still
    // allows the shot.
    if (highlightResult_ && shotPrediction_) {
        // The prediction is copied: the shot's own signals may replace the kept one.
        const lib::bubbleshooter::EntityShotModel shot = shotPrediction_->ShotModel;
        launcherManager_.ShootPrimaryBubble(shot);
        TakeTransition(finiteStateMachine_, shot_, "AimingState", "Shot");
        return;
    }
    TakeTransition(finiteStateMachine_, cancelled_, "AimingState", "Cancelled");
}

void AimingState::UpdateShotPredictionInfo(const signals::ShotPredictionSignal& signal) { shotPrediction_ = signal; }

void AimingState::UpdateHighlightInfo(const signals::HighlightResolvedSignal& signal) { highlightResult_ = signal; }

void AimingState::OnAppWentToBackground() {
    TakeTransition(finiteStateMachine_, cancelled_, "AimingState", "Cancelled");
}

void AimingState::ProcessQueue(float delay) {
    // With a delay of 0.1 at time 5.00 the threshold is 4.90: samples from 4.85 and 4.88 are
    // removed, only 4.88 is processed, and 4.95 stays queued.
    const double threshold = engine::Time::RealtimeSinceStartup() - static_cast<double>(delay);
    std::optional<lib::input::InputGesture> last;
    while (!samples_.empty() && samples_.front().first < threshold) {
        last = std::move(samples_.front().second);
        samples_.pop_front();
    }
    if (last) ProcessSample(*last);
}

void AimingState::ProcessSample(const lib::input::InputGesture& gesture) {
    const engine::Vector2 position = gesture.ScreenPosition();
    if (position == lastProcessedPosition_) return;
    // Only processed samples add to the distance; those skipped in the queue do not.
    touchDistance_ += gesture.ScreenDelta().Magnitude();
    lastProcessedPosition_ = position;

    const engine::Vector3 shootingPoint = hopperManager_.ShootingBubblePosition();
    const engine::Vector3 direction =
        (gesture.GetWorldPosition(cameraRigManager_.GameplayFieldDistance()) - shootingPoint).Normalized();
    // The first sample off the horizontal fixes the side until Leave; a y of exactly 0 leaves it
    // open for the next sample.
    if (aimingSide_ == 0) aimingSide_ = SignOf(direction.y);

    const auto aim = ValidAimDirection(direction, aimingSide_, touchDistance_, configuration_);
    if (!aim) {
        CancelAim();
        return;
    }
    signalBus_.Fire(signals::AimingSignal{lib::bubbleshooter::AimModel(shootingPoint, *aim, hopperManager_.PrimaryEntity())});
}

std::optional<engine::Vector3> AimingState::ValidAimDirection(engine::Vector3 direction, int aimingSide,
                                                              float touchDistance,
                                                              const BubbleShooterConfiguration& configuration) {
    if (SignOf(direction.y) != aimingSide) return std::nullopt;
    if (!(direction.y > 0.0f || touchDistance > configuration.UnderHopperAimMinDistance())) return std::nullopt;
    const float angle = AngleInDegrees(engine::Vector3::Right(), direction);
    const float minAngle = configuration.MinShootingAngle();
    // A minimum of 10 allows 10 to 170 degrees, limits included. The angle is unsigned, so it also
    // serves below the launcher: (0.6, -0.8) is about 53 degrees, passes, and returns (-0.6, 0.8).
    if (angle < minAngle || angle > 180.0f - minAngle) return std::nullopt;
    // Aiming below the launcher shoots to the opposite side, upwards.
    return direction.y <= 0.0f ? direction * -1.0f : direction;
}

// Keeps touchDistance_ and aimingSide_, so a finger that returns to a valid spot resumes the same
// aim, while new samples wait out the delay again.
void AimingState::CancelAim() {
    signalBus_.Fire(signals::AimingCancelledSignal{});
    ForgetShot();
    samples_.clear();
}

// Both go together, so a lift cannot pair an old highlight result with a newer prediction.
void AimingState::ForgetShot() {
    shotPrediction_.reset();
    highlightResult_.reset();
}

}  // namespace kq::qb::bubbleshooter
