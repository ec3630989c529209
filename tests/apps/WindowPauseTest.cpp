// The window's minimise and restore are the application's pause and resume; the focus coming and
// going is not, and a repeated event changes nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "apps/GameView.hpp"

namespace {

TEST(WindowPause, MinimiseAndRestoreAloneMoveThePause) {
    struct Case {
        const char* name;
        std::vector<int> events;
        std::vector<std::optional<bool>> changes;  // per event: pause, resume or nothing
    };
    const std::optional<bool> none;
    const Case cases[] = {
        {"minimise then restore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {true, false}},
        {"focus lost and gained is no pause",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_HIDDEN},
         {none, none, none}},
        {"restored without a minimise", {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED}, {none, none}},
        {"a second minimise", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {true, none, false}},
        {"back maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MAXIMIZED,
                            SDL_WINDOWEVENT_RESTORED},
         {true, none, false, none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kq::apps::WindowPauseTracker tracker;
        ASSERT_EQ(c.events.size(), c.changes.size());
        for (size_t i = 0; i < c.events.size(); ++i) {
            EXPECT_EQ(tracker.OnWindowEvent(c.events[i]), c.changes[i]) << "event " << i;
        }
        EXPECT_FALSE(tracker.Minimised());
    }
}

}  // namespace
