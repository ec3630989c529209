/*
 * Translates SDL events into the finger events, text, keys and wheel turns of a TouchFrame.
 * HandleEvent appends to pending_, which Poll hands over and empties, so what arrives between two
 * polls forms one frame. mouseDown_ and touchFinger_ remember which pointer is down, so that a
 * move or an up is passed on only after its own down. Mouse and touch have separate finger numbers
 * and can be down together.
 */
#include "platform/input/SdlTouchSource.hpp"

#include <SDL2/SDL.h>

namespace input {

SdlTouchSource::SdlTouchSource(int screenWidth, int screenHeight, bool pumpEvents)
    : width_(screenWidth), height_(screenHeight), pumpEvents_(pumpEvents) {
    // One finger at a time, and touches are not also reported as mouse clicks.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

// SDL counts y downwards from the top: with a height of 1920, y 1620 becomes 300.
engine::Vector2 SdlTouchSource::FromMouse(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

// SDL's finger coordinates run from 0 to 1: on a 1080 by 1920 screen, (0.5, 0.75) becomes (540,
// 480).
engine::Vector2 SdlTouchSource::FromTouch(float x, float y) const {
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

bool SdlTouchSource::HandleEvent(const SDL_Event& event) {
    // Returns true every time, so that a case can queue its event and report it as taken in one
    // statement.
    auto add = [this](TouchEventKind kind, int finger, engine::Vector2 position) {
        pending_.Events.push_back(TouchEvent{kind, finger, position});
        return true;
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events on some platforms; the touch events serve those.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) return false;
            mouseDown_ = true;
            return add(TouchEventKind::Down, MouseFinger, FromMouse(event.button.x, event.button.y));
        case SDL_MOUSEMOTION:
            // Motion without the left button held is mere hovering and belongs to no finger.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            return add(TouchEventKind::Move, MouseFinger, FromMouse(event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
            mouseDown_ = false;
            return add(TouchEventKind::Up, MouseFinger, FromMouse(event.button.x, event.button.y));
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // A flipped direction means that SDL reports the values with reversed sign;
            // multiplying by -1 turns them back, so positive stays up and right under either
            // scroll setting.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            int x = 0, y = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            x = event.wheel.mouseX;
            y = event.wheel.mouseY;
#else
            SDL_GetMouseState(&x, &y);
#endif
            pending_.Wheels.push_back({FromMouse(x, y), {static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip}});
            return true;
        }
        case SDL_FINGERDOWN:
            if (touchFinger_.has_value()) return false;
            touchFinger_ = event.tfinger.fingerId;
            return add(TouchEventKind::Down, TouchFinger, FromTouch(event.tfinger.x, event.tfinger.y));
        case SDL_FINGERMOTION:
            // An empty touchFinger_ differs from any id, so this one test drops both the other
            // fingers and a motion without a down.
            if (touchFinger_ != event.tfinger.fingerId) return false;
            return add(TouchEventKind::Move, TouchFinger, FromTouch(event.tfinger.x, event.tfinger.y));
        case SDL_FINGERUP:
            if (touchFinger_ != event.tfinger.fingerId) return false;
            touchFinger_.reset();
            return add(TouchEventKind::Up, TouchFinger, FromTouch(event.tfinger.x, event.tfinger.y));
        case SDL_TEXTINPUT:
            pending_.Text += event.text.text;
            return true;
        case SDL_KEYDOWN: {
            std::optional<Key> key;
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE: key = Key::Backspace; break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: key = Key::Return; break;
                case SDLK_DELETE: key = Key::Delete; break;
                case SDLK_LEFT: key = Key::Left; break;
                case SDLK_RIGHT: key = Key::Right; break;
                case SDLK_HOME: key = Key::Home; break;
                case SDLK_END: key = Key::End; break;
                default: break;
            }
            if (!key) return false;
            // The event's repeat field is not consulted, so the repeats SDL sends for a held key
            // each add another entry.
            pending_.Keys.push_back(*key);
            return true;
        }
        case SDL_KEYUP: {
            // Every released key by name (the development aids listen for some); Escape and the
            // device's back key are also the back button.
            const std::string name = SDL_GetKeyName(event.key.keysym.sym);
            if (!name.empty()) pending_.KeysReleased.push_back(name);
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) pending_.BackReleased = true;
            return true;
        }
        default:
            return false;
    }
}

TouchFrame SdlTouchSource::Poll() {
    if (pumpEvents_) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
    TouchFrame frame = std::move(pending_);
    // Moving copies the plain BackReleased flag and leaves it set in pending_; without this reset
    // one press of the back button would show up in each later frame.
    pending_ = TouchFrame{};
    return frame;
}

}  // namespace input
