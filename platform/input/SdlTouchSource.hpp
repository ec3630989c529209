#pragma once
// The window's touch source: the mouse is one finger while its left button is down, SDL touch
// events drive one finger (the first one down; others are ignored until it lifts), and Escape
// or the Android back key is the back button. Positions are turned from SDL's top-left pixels
// (and normalised touch coordinates) into pixels from the lower left of the given screen size.
//
// The window loop hands events to HandleEvent; a source made with pumpEvents polls SDL's queue
// itself in Poll (headless runs and tests, where nothing else reads it).
#include <optional>
#include <vector>

#include <SDL2/SDL_events.h>

#include "platform/input/ITouchSource.hpp"

namespace input {

class SdlTouchSource final : public ITouchSource {
public:
    static constexpr int MouseFinger = 0;
    static constexpr int TouchFinger = 1;

    SdlTouchSource(int screenWidth, int screenHeight, bool pumpEvents = false);

    // Takes what concerns touches from one SDL event; returns whether it did.
    bool HandleEvent(const SDL_Event& event);
    TouchFrame Poll() override;

private:
    engine::Vector2 FromMouse(int x, int y) const;
    engine::Vector2 FromTouch(float x, float y) const;

    int width_;
    int height_;
    bool pumpEvents_;
    bool mouseDown_ = false;
    std::optional<SDL_FingerID> touchFinger_;
    TouchFrame pending_;
};

}  // namespace input
