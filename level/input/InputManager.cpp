/*
 * Turns finger callbacks from the touch layer into touch and swipe events. A held finger that
 * moves far enough starts a swipe, later updates settle its direction and speed class, and a
 * release, the app going to the background or the loss of gestures ends it. Two counters of
 * disable requests decide whether UI and gestures are on; gestures are switched by adding and
 * removing the finger handlers. Until SetupSwipeConfiguration has run, the thresholds and the
 * speed border are zero, so a swipe that gets a class is classed as fast.
 */
#include "level/input/InputManager.hpp"

#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Camera.hpp"

namespace kq::lib::input {
namespace {
// Average speed over the finger's age: 300 pixels in 0.5 seconds give 600. An age of zero gives 0
// instead of a division by zero.
float SwipeSpeedOf(engine::Vector2 length, float age) { return age > 0.0f ? length.Magnitude() / age : 0.0f; }
}  // namespace

InputManager::InputManager(di::SignalBus& signalBus) : signalBus_(signalBus), touch_(::input::TouchInput::Instance()) {
    // The touch layer outlives scenes; the first service to need it makes it.
    if (touch_ == nullptr) {
        ownTouch_ = std::make_unique<::input::TouchInput>();
        touch_ = ownTouch_.get();
    }
}

InputManager::InputManager(di::SignalBus& signalBus, ::input::TouchInput& touch)
    : signalBus_(signalBus), touch_(&touch) {}

// This body runs before ownTouch_ is destroyed, so touch_ can still be used here when the service
// owns the layer.
InputManager::~InputManager() {
    // Without raising anything: whoever listens may be gone already.
    touch_->OnFingerDown.Remove(this);
    touch_->OnFingerUpdate.Remove(this);
    touch_->OnFingerUp.Remove(this);
}

void InputManager::Initialize() {
    signalBus_.Subscribe<signals::ChangeInputStateSignal>(this, &InputManager::OnChangeInputState);
    signalBus_.Subscribe<AppWentToBackgroundSignal>(this, &InputManager::OnAppWentToBackground);
    // Dispose leaves the counters alone, so asking the counter here keeps gestures off if a lock
    // is still held when the service is initialised again.
    SetActiveGestures(gesturesDisableRequests_ == 0);
}

void InputManager::Dispose() {
    signalBus_.TryUnsubscribe<signals::ChangeInputStateSignal>(this, &InputManager::OnChangeInputState);
    signalBus_.TryUnsubscribe<AppWentToBackgroundSignal>(this, &InputManager::OnAppWentToBackground);
    touch_->OnFingerDown.Remove(this);
    touch_->OnFingerUpdate.Remove(this);
    touch_->OnFingerUp.Remove(this);
    // The handlers were removed directly, not through SubscribeGestures, so no swipe end is
    // raised. Clearing the flag lets a later Initialize add them again.
    gesturesSubscribed_ = false;
}

void InputManager::Tick() {
    // Unscaled time keeps the touch layer independent of the game's time scale.
    touch_->Update(engine::Time::UnscaledDeltaTime());
    if (uiDisableRequests_ == 0 && touch_->BackReleased()) {
        signalBus_.Fire(ButtonPressedSignal(INPUT_BUTTON_CANCEL));
    }
}

SwipeDirection InputManager::GetSwipeDirection(engine::Vector2 delta) {
    const engine::Vector2 direction = delta.Normalized();
    struct Candidate {
        engine::Vector2 axis;
        SwipeDirection direction;
    };
    // A tolerance of 0.85 is the cosine of about 32 degrees. The sectors around the axes therefore
    // do not overlap, and the diagonals between them fall through to Other: (3, 1) gives 0.95
    // against the right axis and is Right, while (1, 1) gives 0.71 against two axes and is Other.
    static constexpr Candidate order[] = {{{0, 1}, SwipeDirection::Up},
                                          {{0, -1}, SwipeDirection::Down},
                                          {{1, 0}, SwipeDirection::Right},
                                          {{-1, 0}, SwipeDirection::Left}};
    for (const Candidate& c : order) {
        if (engine::Vector2::Dot(direction, c.axis) >= SWIPE_DIRECTION_TOLERANCE) return c.direction;
    }
    return SwipeDirection::Other;
}

void InputManager::SetupSwipeConfiguration(const SwipeConfiguration& configuration) {
    const render::Camera* camera = render::Camera::Main();
    const float width =
        static_cast<float>(camera != nullptr ? camera->PixelWidth() : engine::Device::Facts().ScreenWidth);
    // With a width of 1000 pixels and the default percentages, a slow swipe needs 40 pixels and a
    // fast one 20. The slow threshold also sets the distance at which a swipe starts.
    thresholdSlowSwipe_ = configuration.ThresholdSlowSwipe() * width / 100.0f;
    thresholdFastSwipe_ = configuration.ThresholdFastSwipe() * width / 100.0f;
    slowSpeedBorder_ = configuration.SlowSpeedBorder();
    // The layer compares scaled movement; scaling the threshold the same way keeps it in pixels.
    touch_->SetSwipeThreshold(thresholdSlowSwipe_ * touch_->ScalingFactor());
    // Drops locks whose owners may still send their enabling signal later; while no new lock is
    // held, ApplyRequest finds 0 and ignores it.
    uiDisableRequests_ = 0;
    gesturesDisableRequests_ = 0;
    SetActiveUI(true);
    SetActiveGestures(true);
}

// Counting lets several owners lock independently: two disables and one enable leave 1, so the
// input stays off until the second enable. A forced enable goes to 0 whatever the count was.
void InputManager::ApplyRequest(int& disableRequests, std::optional<bool> enabled, bool force) {
    if (!enabled.has_value()) return;
    if (force) {
        disableRequests = *enabled ? 0 : 1;
    } else if (!*enabled) {
        ++disableRequests;
    } else if (disableRequests > 0) {
        --disableRequests;
    }
}

void InputManager::OnChangeInputState(const signals::ChangeInputStateSignal& signal) {
    ApplyRequest(uiDisableRequests_, signal.UiEnabled(), signal.ForceNewState());
    ApplyRequest(gesturesDisableRequests_, signal.GesturesEnabled(), signal.ForceNewState());
    // Both counters are settled before either switch runs, so code called from the UI switch or by
    // an ending swipe reads the new state of both.
    SetActiveUI(uiDisableRequests_ == 0);
    SetActiveGestures(gesturesDisableRequests_ == 0);
}

void InputManager::SetActiveUI(bool active) {
    if (active == uiActive_) return;
    uiActive_ = active;
    if (uiEventSystem_) uiEventSystem_(active);
}

void InputManager::SetActiveGestures(bool active) { SubscribeGestures(active); }

void InputManager::SubscribeGestures(bool subscribe) {
    // Keeps repeated requests for the same state from adding the handlers twice.
    if (subscribe == gesturesSubscribed_) return;
    if (subscribe) {
        touch_->OnFingerDown.Add(this, [this](const ::input::Finger& f) { OnFingerDown(f); });
        touch_->OnFingerUpdate.Add(this, [this](const ::input::Finger& f) { OnFingerHeld(f); });
        touch_->OnFingerUp.Add(this, [this](const ::input::Finger& f) { OnFingerUp(f); });
    } else {
        // Once the handlers are gone no finger-up will reach this service, so a running swipe has
        // to be ended here for its listeners to hear of it.
        InterruptSwipe();
        touch_->OnFingerDown.Remove(this);
        touch_->OnFingerUpdate.Remove(this);
        touch_->OnFingerUp.Remove(this);
    }
    gesturesSubscribed_ = subscribe;
}

void InputManager::OnAppWentToBackground() { InterruptSwipe(); }

void InputManager::OnFingerDown(const ::input::Finger& finger) { OnTouchStart.Invoke(InputGesture({finger})); }

void InputManager::OnFingerHeld(const ::input::Finger& finger) {
    const InputGesture gesture({finger});
    if (isSwiping_) {
        HandleSwipeMove(finger, gesture);
    } else if (finger.SwipeScaledDelta().Magnitude() >= touch_->SwipeThreshold()) {
        // The starting frame raises OnSwipeStart but no OnSwipe; the first OnSwipe comes with the
        // next update.
        isSwiping_ = true;
        currentSwipeLength_ = finger.SwipeScreenDelta();
        currentSwipeTime_ = finger.Age;
        currentSpeed_ = SwipeSpeedOf(currentSwipeLength_, currentSwipeTime_);
        OnSwipeStart.Invoke(gesture);
    }
    OnTouchDown.Invoke(gesture);
}

void InputManager::OnFingerUp(const ::input::Finger& finger) {
    const InputGesture gesture({finger});
    // Runs before OnTouchUp, so listeners of the touch-up already find the swipe state cleared.
    if (isSwiping_) EndSwipe(gesture);
    OnTouchUp.Invoke(gesture);
}

void InputManager::HandleSwipeMove(const ::input::Finger& finger, const InputGesture& gesture) {
    OnSwipe.Invoke(gesture);
    // Classification serves OnScreenSwipe alone. Without a listener the length stays as it was at
    // the swipe's start and the speed class stays None, and OnScreenSwipeEnd reports those values.
    if (OnScreenSwipe.Empty()) return;
    currentSwipeLength_ = finger.SwipeScreenDelta();
    currentSwipeTime_ = finger.Age;
    currentSpeed_ = SwipeSpeedOf(currentSwipeLength_, currentSwipeTime_);
    // The class is kept until the swipe ends, even if the finger later crosses the speed border;
    // further frames only pass on new deltas.
    if (swipeSpeed_ != SwipeSpeed::None) {
        if (swipeDirection_ == SwipeDirection::None) swipeDirection_ = GetSwipeDirection(currentSwipeLength_);
        OnScreenSwipe.Invoke(finger.ScreenDelta(), currentSwipeLength_, swipeDirection_, swipeSpeed_);
        return;
    }
    // A definite direction, once found, stays for the rest of the swipe.
    if (swipeDirection_ == SwipeDirection::None || swipeDirection_ == SwipeDirection::Other) {
        swipeDirection_ = GetSwipeDirection(currentSwipeLength_);
    }
    const float length = currentSwipeLength_.Magnitude();
    // With a border of 200 and thresholds of 40 and 20 pixels, 30 pixels in 0.1 seconds are 300
    // per second and Fast. The same 30 pixels in 0.3 seconds are 100 per second, too short for
    // Slow, so no event is raised and the next frame tries again.
    if (currentSpeed_ < slowSpeedBorder_ && length >= thresholdSlowSwipe_) {
        swipeSpeed_ = SwipeSpeed::Slow;
    } else if (currentSpeed_ >= slowSpeedBorder_ && length >= thresholdFastSwipe_) {
        swipeSpeed_ = SwipeSpeed::Fast;
    } else {
        return;
    }
    OnScreenSwipe.Invoke(finger.ScreenDelta(), currentSwipeLength_, swipeDirection_, swipeSpeed_);
}

void InputManager::EndSwipe(const InputGesture& gesture) {
    // Copied because ResetSwipe clears both values before the end events use them.
    const engine::Vector2 length = currentSwipeLength_;
    const SwipeSpeed speed = swipeSpeed_;
    // Reset first, so that a listener that switches gestures off does not end the swipe twice.
    ResetSwipe();
    OnSwipeEnd.Invoke(gesture);
    OnScreenSwipeEnd.Invoke(length, speed);
}

void InputManager::InterruptSwipe() {
    if (!isSwiping_) return;
    const auto& fingers = touch_->Fingers();
    // The end events need a gesture, which is built from the first finger still known to the touch
    // layer. With no finger left the state is cleared without raising them.
    if (!fingers.empty()) {
        EndSwipe(InputGesture({fingers.front()}));
        return;
    }
    ResetSwipe();
}

// currentSpeed_ keeps its last value, since the next swipe start overwrites it before it is read.
void InputManager::ResetSwipe() {
    isSwiping_ = false;
    currentSwipeTime_ = 0.0f;
    currentSwipeLength_ = engine::Vector2::Zero();
    swipeSpeed_ = SwipeSpeed::None;
    swipeDirection_ = SwipeDirection::None;
}

}  // namespace kq::lib::input
