#pragma once
// The level picture's dimming as its callers use it: dim or undim, flash, and keep chosen
// objects bright (built by the presentation's ScreenDimming, found on the rig's platform camera).
#include <functional>

namespace engine {
class GameObject;
}

namespace kq::qb::bubbleshooter {

class IScreenDimming {
public:
    virtual ~IScreenDimming() = default;
    // Dims (true) or undims (false) over the transition; onComplete (may be empty) when it ends.
    virtual void Show(bool state, std::function<void()> onComplete = {}) = 0;
    // Dims, holds delayBeforeFadeOut real seconds, undims, then brings back the excluded objects.
    virtual void Flash(float delayBeforeFadeOut, std::function<void()> onFadeInComplete,
                       std::function<void()> onFadeOutComplete) = 0;
    // Keeps the object and its descendants bright while the screen is dimmed.
    virtual void Exclude(engine::GameObject& object) = 0;
    virtual void Include(engine::GameObject& object) = 0;
    virtual void Clear() = 0;
};

}  // namespace kq::qb::bubbleshooter
