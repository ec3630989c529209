/*
 * Checks how SDL mouse, wheel, finger and key events become touch frames. Each test pushes
 * synthetic events into SDL's queue and then drains them, either with Poll directly or through a
 * TouchInput layer whose Update does the polling. SDL counts y downwards from the top while the
 * frames count it upwards from the bottom, so most expected positions are flipped by the window
 * height. The layer holds only a pointer to its source, which is why the source is declared first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/input/SdlTouchSource.hpp"
#include "platform/input/TouchInput.hpp"

namespace {

using engine::Vector2;
using input::SdlTouchSource;
using input::TouchEventKind;

// SDL's event queue under the dummy video driver, with synthetic events pushed into it.
class SdlTouchSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during SDL_Init, so the variable has to be set before it. The
        // dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // SDL may queue events of its own while starting; dropping them leaves only what a test
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    // which is the id of the mouse. SDL_TOUCH_MOUSEID there marks an event that SDL made up from a
    // touch.
    static void PushMouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushMouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKeyUp(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

// Six events go in and three come out: the motion without a button, the right button and the press
// made from a touch are dropped. That last one would otherwise count a touch twice, once as a
// finger and once as the mouse.
TEST_F(SdlTouchSourceTest, TheLeftMouseButtonIsOneFingerInLowerLeftPixels) {
    SdlTouchSource source(1080, 1920, true);
    PushMouseMotion(5, 5);                                   // no button: no finger
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);  // not the left button
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 1920);
    PushMouseMotion(150, 1820);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);  // a touch seen as a mouse
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 0);
    const input::TouchFrame frame = source.Poll();
    ASSERT_EQ(frame.Events.size(), 3u);
    EXPECT_EQ(frame.Events[0].Kind, TouchEventKind::Down);
    // Height minus y: 1920 - 1920 = 0 here, 1920 - 1820 = 100 for the move and 1920 - 0 = 1920 for
    // the release.
    EXPECT_EQ(frame.Events[0].Position, (Vector2{100, 0}));
    EXPECT_EQ(frame.Events[1].Kind, TouchEventKind::Move);
    EXPECT_EQ(frame.Events[1].Position, (Vector2{150, 100}));
    EXPECT_EQ(frame.Events[2].Kind, TouchEventKind::Up);
    EXPECT_EQ(frame.Events[2].Position, (Vector2{200, 1920}));
    EXPECT_FALSE(frame.BackReleased);
    EXPECT_TRUE(source.Poll().Events.empty());  // drained
}

// A flipped wheel reports the opposite sign, so its -2 becomes 2 while a normal wheel's -2 stays.
TEST_F(SdlTouchSourceTest, TheWheelReachesTheLayerAtTheMouseInLowerLeftPixelsWithFlippedWheelsTurnedBack) {
    struct Case {
        Uint32 direction;
        int dx, dy;
        Vector2 delta;
    };
    const Case cases[] = {{SDL_MOUSEWHEEL_NORMAL, 0, -2, {0, -2}}, {SDL_MOUSEWHEEL_FLIPPED, 0, -2, {0, 2}}, {SDL_MOUSEWHEEL_NORMAL, 3, 0, {3, 0}}};
    for (const Case& c : cases) {
        SdlTouchSource source(1080, 1920, true);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = c.dx;
        e.wheel.y = c.dy;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 1820;
        SDL_PushEvent(&e);
        // SDL_PushEvent copies the event, so the first one is already queued unchanged and e can
        // be altered and pushed again.
        e.wheel.which = SDL_TOUCH_MOUSEID;  // a touch seen as a wheel: not the mouse's
        SDL_PushEvent(&e);
        input::TouchInput layer;
        layer.SetSource(&source);
        layer.Update(1.0f / 60.0f);
        ASSERT_EQ(layer.Wheels().size(), 1u);
        EXPECT_EQ(layer.Wheels()[0].Position, (Vector2{100, 100}));
        EXPECT_EQ(layer.Wheels()[0].Delta, c.delta);
        EXPECT_TRUE(layer.Fingers().empty()) << "a wheel is no finger";
        layer.Update(1.0f / 60.0f);
        EXPECT_TRUE(layer.Wheels().empty()) << "one frame only";
    }
}

// Finger 7 holds the single slot from its down to its up, so the down and the motion of finger 8
// in between are dropped. Finger 8 is taken only through a new down event after that.
TEST_F(SdlTouchSourceTest, OnlyTheFirstTouchFingerIsFollowed) {
    SdlTouchSource source(1000, 2000, true);
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    PushFinger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);  // a second finger while the first is down
    PushFinger(SDL_FINGERMOTION, 8, 0.6f, 0.6f);
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.9f);  // free again: the next finger is taken
    const input::TouchFrame frame = source.Poll();
    ASSERT_EQ(frame.Events.size(), 4u);
    // 0.25 of the width 1000 is 250, and (1 - 0.75) of the height 2000 is 500.
    EXPECT_EQ(frame.Events[0].Position, (Vector2{250, 500}));
    EXPECT_EQ(frame.Events[1].Position, (Vector2{500, 1000}));
    EXPECT_EQ(frame.Events[2].Kind, TouchEventKind::Up);
    EXPECT_EQ(frame.Events[2].Position, (Vector2{500, 1500}));
    EXPECT_EQ(frame.Events[3].Kind, TouchEventKind::Down);
    // The event carries the source's fixed touch id and not SDL's own number 8.
    EXPECT_EQ(frame.Events[3].FingerId, SdlTouchSource::TouchFinger);
}

// Another key leaves the back flag unset, and Escape sets it without disturbing the finger.
TEST_F(SdlTouchSourceTest, EscapeIsTheBackButtonAndDrivesTheLayer) {
    SdlTouchSource source(1080, 1920, true);
    input::TouchInput touch;
    touch.SetSource(&source);
    int downs = 0;
    touch.OnFingerDown.Add(this, [&](const input::Finger&) { ++downs; });
    PushKeyUp(SDLK_a);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    touch.Update(1.0f / 60);
    EXPECT_FALSE(touch.BackReleased());
    EXPECT_EQ(downs, 1);
    PushKeyUp(SDLK_ESCAPE);
    touch.Update(1.0f / 60);
    EXPECT_TRUE(touch.BackReleased());
    // No up event was pushed, so the finger from the first update is still down, at 1920 - 10 =
    // 1910.
    ASSERT_EQ(touch.Fingers().size(), 1u);
    EXPECT_EQ(touch.Fingers()[0].ScreenPosition, (Vector2{10, 1910}));
}

// Names follow SDL's spelling, so SDLK_t is listed as T, while KeyReleased ignores letter case.
// Escape counts both as a named key and as the back button.
TEST_F(SdlTouchSourceTest, EveryReleasedKeyIsNamedForOneUpdate) {
    SdlTouchSource source(1080, 1920, true);
    input::TouchInput touch;
    touch.SetSource(&source);
    PushKeyUp(SDLK_t);
    PushKeyUp(SDLK_SPACE);
    touch.Update(1.0f / 60);
    EXPECT_EQ(touch.KeysReleased(), (std::vector<std::string>{"T", "Space"}));
    EXPECT_TRUE(touch.KeyReleased("t"));
    EXPECT_TRUE(touch.KeyReleased("SPACE"));
    EXPECT_FALSE(touch.KeyReleased("Return"));
    EXPECT_FALSE(touch.BackReleased());
    PushKeyUp(SDLK_ESCAPE);
    touch.Update(1.0f / 60);
    EXPECT_EQ(touch.KeysReleased(), (std::vector<std::string>{"Escape"}));
    EXPECT_TRUE(touch.BackReleased());
    // An update without new events has to clear the list, or one release would be seen again in
    // later frames.
    touch.Update(1.0f / 60);
    EXPECT_TRUE(touch.KeysReleased().empty());
}

}  // namespace
