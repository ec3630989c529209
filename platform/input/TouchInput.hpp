#pragma once
// The touch layer: turns a source's pointer events into fingers that live from down to up, and
// calls finger-down, finger-held (every frame while down, the first frame included) and
// finger-up handlers. Its owner steps it once per frame with Update.
//
// "Over UI" asks the hit test the UI layer registers (none: never over UI). World positions use
// the projector the scene registers for its camera.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Event.hpp"
#include "platform/input/Finger.hpp"
#include "platform/input/ITouchSource.hpp"

namespace input {

using FingerEvent = Event<const Finger&>;

class TouchInput {
public:
    // Pixels per inch that one scaled unit is measured against.
    static constexpr float ReferenceDpi = 200.0f;
    static constexpr float DefaultSwipeThreshold = 50.0f;

    // The scaling factor comes from the device's density. The newest live layer is the instance.
    TouchInput();
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    // The layer constructed last and still alive, or null.
    static TouchInput* Instance();
    // Whether the layer is still alive (a holder that may outlive it asks before it lets go).
    static bool IsAlive(const TouchInput* layer);

    // The source is not owned; null means no input.
    void SetSource(ITouchSource* source) { source_ = source; }
    ITouchSource* Source() const { return source_; }

    // Reads the source and calls the handlers; its owner calls it once per frame.
    void Update(float deltaTime);

    FingerEvent OnFingerDown;
    FingerEvent OnFingerUpdate;
    FingerEvent OnFingerUp;

    // Scaled movement a finger needs before it counts as a swipe.
    float SwipeThreshold() const { return swipeThreshold_; }
    void SetSwipeThreshold(float threshold) { swipeThreshold_ = threshold; }
    // Scaled units per pixel.
    float ScalingFactor() const { return scalingFactor_; }
    void SetScalingFactor(float factor) { scalingFactor_ = factor; }

    // The fingers down now, in the order they went down.
    const std::vector<Finger>& Fingers() const { return fingers_; }
    // The back button was released during the last update.
    bool BackReleased() const { return backReleased_; }
    // Text typed, editing keys pressed and interface paths tapped by a script during the last update.
    const std::string& TypedText() const { return typed_; }
    const std::vector<Key>& KeysPressed() const { return keys_; }
    // Keyboard keys released during the last update, by SDL's key name; KeyReleased matches a
    // name whatever its letter case ("space" and "Space").
    const std::vector<std::string>& KeysReleased() const { return keysReleased_; }
    bool KeyReleased(std::string_view name) const;
    const std::vector<std::string>& Taps() const { return taps_; }
    // Wheel turns during the last update.
    const std::vector<WheelStep>& Wheels() const { return wheels_; }

    void SetUiHitTest(std::function<bool(engine::Vector2)> hitTest) { uiHitTest_ = std::move(hitTest); }
    bool IsOverUi(engine::Vector2 screen) const { return uiHitTest_ ? uiHitTest_(screen) : false; }
    void SetWorldProjector(WorldProjector projector) { projector_ = std::move(projector); }

private:
    Finger* Find(int fingerId);
    void Apply(const TouchEvent& event, std::vector<int>& downs, std::vector<Finger>& ups);

    ITouchSource* source_ = nullptr;
    std::vector<Finger> fingers_;
    float swipeThreshold_ = DefaultSwipeThreshold;
    float scalingFactor_ = 1.0f;
    bool backReleased_ = false;
    std::string typed_;
    std::vector<Key> keys_;
    std::vector<std::string> keysReleased_;
    std::vector<std::string> taps_;
    std::vector<WheelStep> wheels_;
    std::function<bool(engine::Vector2)> uiHitTest_;
    WorldProjector projector_;
};

}  // namespace input
