#pragma once
// The one touch-input service of the game, a project-wide single. It follows the touch layer's
// fingers and raises the game's own events: touch start, touch held (every frame), touch up, and
// swipes with a direction and a speed class measured against thresholds in percent of the
// screen width. UI input and gestures are switched off and on by counted requests
// (ChangeInputStateSignal); the device back button becomes ButtonPressedSignal("Cancel") while no
// UI lock is held.
#include <functional>
#include <memory>
#include <optional>

#include "level/input/InputGesture.hpp"
#include "level/input/SwipeConfiguration.hpp"
#include "level/input/SwipeDirection.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/input/Event.hpp"
#include "platform/input/TouchInput.hpp"

namespace kq::lib::signals {
class ChangeInputStateSignal;
}

namespace kq::lib::input {

class InputManager final : public di::IInitializable, public di::ITickable, public di::IDisposable {
public:
    static constexpr float SWIPE_DIRECTION_TOLERANCE = 0.85f;
    static constexpr const char* INPUT_BUTTON_CANCEL = "Cancel";

    using GestureEvent = ::input::Event<const InputGesture&>;
    using Interfaces = di::Interfaces<di::IInitializable, di::ITickable, di::IDisposable>;
    using Inject = di::Deps<di::SignalBus&>;

    // Uses the live touch layer, or makes one that lives as long as this service.
    explicit InputManager(di::SignalBus& signalBus);
    // Uses the given layer (tests drive it with a scripted source).
    InputManager(di::SignalBus& signalBus, ::input::TouchInput& touch);
    ~InputManager() override;

    // Subscribes to the signals and to the touch layer's fingers.
    void Initialize() override;
    // Steps the touch layer, then reports the back button.
    void Tick() override;
    // Unsubscribes from the signals and the touch layer.
    void Dispose() override;

    // Thresholds from percentages of the main camera's pixel width; clears both input locks.
    void SetupSwipeConfiguration(const SwipeConfiguration& configuration);
    // The first of Up, Down, Right, Left within the tolerance of the movement, else Other.
    static SwipeDirection GetSwipeDirection(engine::Vector2 delta);

    void SetActiveUI(bool active);
    void SetActiveGestures(bool active);

    // The UI layer's switch for its event system; without one only the state is kept.
    void SetUiEventSystem(std::function<void(bool)> enable) { uiEventSystem_ = std::move(enable); }

    bool IsUiEnabled() const { return uiDisableRequests_ == 0; }
    bool AreGesturesEnabled() const { return gesturesDisableRequests_ == 0; }
    int UiDisableRequests() const { return uiDisableRequests_; }
    int GesturesDisableRequests() const { return gesturesDisableRequests_; }
    bool IsSwiping() const { return isSwiping_; }
    float ThresholdSlowSwipe() const { return thresholdSlowSwipe_; }
    float ThresholdFastSwipe() const { return thresholdFastSwipe_; }
    ::input::TouchInput& Touch() { return *touch_; }

    // One flag of the signal applied to its counter: absent changes nothing; without force, false
    // adds a request and true removes one (never below 0); with force, true clears and false sets 1.
    static void ApplyRequest(int& disableRequests, std::optional<bool> enabled, bool force);

    GestureEvent OnTouchStart;
    GestureEvent OnTouchDown;
    GestureEvent OnTouchUp;
    GestureEvent OnSwipe;
    GestureEvent OnSwipeStart;
    GestureEvent OnSwipeEnd;
    // Frame delta, total delta since the swipe started, direction, speed class.
    ::input::Event<engine::Vector2, engine::Vector2, SwipeDirection, SwipeSpeed> OnScreenSwipe;
    // Total delta, speed class.
    ::input::Event<engine::Vector2, SwipeSpeed> OnScreenSwipeEnd;

private:
    void OnChangeInputState(const signals::ChangeInputStateSignal& signal);
    void OnAppWentToBackground();
    void OnFingerDown(const ::input::Finger& finger);
    void OnFingerHeld(const ::input::Finger& finger);
    void OnFingerUp(const ::input::Finger& finger);
    void HandleSwipeMove(const ::input::Finger& finger, const InputGesture& gesture);
    void EndSwipe(const InputGesture& gesture);
    void InterruptSwipe();
    void ResetSwipe();
    void SubscribeGestures(bool subscribe);

    di::SignalBus& signalBus_;
    std::unique_ptr<::input::TouchInput> ownTouch_;
    ::input::TouchInput* touch_;
    bool isSwiping_ = false;
    engine::Vector2 currentSwipeLength_;
    float currentSwipeTime_ = 0.0f;
    float currentSpeed_ = 0.0f;
    SwipeSpeed swipeSpeed_ = SwipeSpeed::None;
    SwipeDirection swipeDirection_ = SwipeDirection::None;
    float thresholdSlowSwipe_ = 0.0f;
    float thresholdFastSwipe_ = 0.0f;
    float slowSpeedBorder_ = 0.0f;
    int uiDisableRequests_ = 0;
    int gesturesDisableRequests_ = 0;
    bool gesturesSubscribed_ = false;
    bool uiActive_ = true;
    std::function<void(bool)> uiEventSystem_;
};

}  // namespace kq::lib::input
