#pragma once
// What `./play` shows: a window (by default) or nothing but the frames it saves (--headless, or
// when no display opens). The window is drawn after every frame of the loop, its events are read
// (closing it ends the run) and its mouse and touches are the game's finger; saved frames are
// drawn offscreen at the frame size, so a window run and a headless run save the same pictures.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/ITouchSource.hpp"

namespace render {
class RenderTarget;
}
namespace input {
class SdlTouchSource;
class ScriptedTouchSource;
}  // namespace input

namespace kq::apps {

struct GameViewOptions {
    bool headless = false;
    int width = 1080;
    int height = 1920;
    // Where saved frames go ("frame_000060.png", numbered from the game scene's start); empty: none are saved.
    std::string screenshotsDir;
    int screenshotEvery = 0;                 // frames; 0: not by count
    std::vector<double> screenshotAt;        // game seconds, ascending
    // A scripted finger (ScriptedTouchSource's JSON) instead of the window's mouse.
    std::string inputFile;
};

// Reads "WxH"; none for anything else or a size below 1.
std::optional<std::pair<int, int>> ParseSize(const std::string& text);
// Reads "t1,t2,..." as ascending game seconds; none for an empty list or a bad number.
std::optional<std::vector<double>> ParseTimes(const std::string& text);

// On the desktop the application is "in the background" while its window is minimised: the
// window's minimise and restore are the application's pause and resume. Losing the focus is not
// a pause. Fed with the window events' ids (SDL_WINDOWEVENT_*); says when the pause changes.
class WindowPauseTracker {
public:
    // True: the application pauses; false: it resumes; none: no change.
    std::optional<bool> OnWindowEvent(int windowEventId);
    bool Minimised() const { return minimised_; }

private:
    bool minimised_ = false;
};

class GameView {
public:
    explicit GameView(GameViewOptions options);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // Opens the window unless headless; without a display says so and goes on headless. False
    // when the input file cannot be read.
    bool Open();
    bool HasWindow() const;
    // The height of the display the window is on, in pixels; none without a window.
    std::optional<int> DisplayHeight() const;
    // Gives the window this size (the frame keeps its size and is scaled into it).
    void ResizeWindow(int width, int height);
    // The finger the game should read (the window's, the script's) or null for none.
    ::input::ITouchSource* TouchSource() const { return touch_; }

    bool Scripted() const { return script_ != nullptr; }
    // The game scene is up: saved frames are numbered, and screenshot times counted, from here.
    void StartGameFrames(long long frame, double gameSeconds);
    // Reads the window's events, draws the frame into it and saves the frame when one is due.
    void AfterFrame(long long frame, double gameSeconds);
    // The window was closed.
    bool QuitRequested() const { return quit_; }
    int SavedFrames() const { return saved_; }
    // Called with the path of every frame saved.
    std::function<void(const std::string& path)> afterSave;

private:
    bool Due(long long frame, double gameSeconds);
    void PollEvents();
    void Save(long long frame);

    GameViewOptions options_;
    std::unique_ptr<render::RenderTarget> window_;
    std::unique_ptr<render::RenderTarget> offscreen_;
    std::unique_ptr<::input::SdlTouchSource> mouse_;
    std::unique_ptr<::input::ScriptedTouchSource> script_;
    ::input::ITouchSource* touch_ = nullptr;
    std::size_t nextTime_ = 0;
    std::optional<long long> firstFrame_;
    double startSeconds_ = 0.0;
    bool quit_ = false;
    int saved_ = 0;
    WindowPauseTracker pause_;
};

}  // namespace kq::apps
