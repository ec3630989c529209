/*
 * Opens the window, chooses which finger the game reads, and after each loop frame handles window
 * events, redraws and saves pictures that have come due. Open has to run first, since it makes the
 * window, the touch source and the output folder. StartGameFrames then sets the zero point; until
 * it is called, AfterFrame still draws the window but saves nothing. From there on Due decides and
 * Save draws into a separate offscreen target.
 */
#include "apps/GameView.hpp"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "foundation/files/TouchScriptFile.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/SdlTouchSource.hpp"
#include "platform/render/RenderTarget.hpp"

namespace kq::apps {

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion is there to catch leftovers: "1080x1920" fills three values and
    // passes, "1080x1920p" fills four and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return std::nullopt;
    return std::make_pair(w, h);
}

std::optional<std::vector<double>> ParseTimes(const std::string& text) {
    std::vector<double> times;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        std::size_t used = 0;
        double t = 0.0;
        try {
            t = std::stod(item, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        // Equal neighbours pass, a step backwards does not, because Due walks the list in order.
        // The length check refuses an item such as "2s", where stod stops after the 2.
        if (used != item.size() || t < 0.0 || (!times.empty() && t < times.back())) return std::nullopt;
        times.push_back(t);
    }
    if (times.empty()) return std::nullopt;
    return times;
}

// Reports changes only, so repeats are swallowed: minimise, minimise, restore gives true, none,
// false. A maximise without an earlier minimise gives none.
std::optional<bool> WindowPauseTracker::OnWindowEvent(int windowEventId) {
    if (windowEventId == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
        minimised_ = true;
        return true;
    }
    // A minimised window comes back restored, or maximised when it was maximised before.
    if ((windowEventId == SDL_WINDOWEVENT_RESTORED || windowEventId == SDL_WINDOWEVENT_MAXIMIZED) && minimised_) {
        minimised_ = false;
        return false;
    }
    return std::nullopt;
}

GameView::GameView(GameViewOptions options) : options_(std::move(options)) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
GameView::~GameView() = default;

bool GameView::HasWindow() const { return window_ != nullptr; }

std::optional<int> GameView::DisplayHeight() const {
    if (!window_ || window_->Window() == nullptr) return std::nullopt;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_->Window());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.h <= 0) return std::nullopt;
    return mode.h;
}

void GameView::ResizeWindow(int width, int height) {
    if (!window_ || window_->Window() == nullptr || width < 1 || height < 1) return;
    SDL_SetWindowSize(window_->Window(), width, height);
    SDL_SetWindowPosition(window_->Window(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool GameView::Open() {
    if (!options_.inputFile.empty()) {
        auto script = kq::lib::LoadTouchScriptFile(options_.inputFile);
        if (!script) {
            std::cerr << "--input: " << options_.inputFile << " is not a touch script\n";
            return false;
        }
        script_ = std::make_unique<::input::ScriptedTouchSource>(std::move(*script));
        // touch_ owns nothing; it points into script_ or mouse_, which live as long as the view.
        touch_ = script_.get();
    }
    if (!options_.screenshotsDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options_.screenshotsDir, error);
        if (error) {
            std::cerr << "--screenshots: cannot make " << options_.screenshotsDir << ": " << error.message() << "\n";
            return false;
        }
    }
    // The script and the folder are ready by now, so a headless run has both.
    if (options_.headless) return true;
    std::string error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    // Without a desktop session there is nothing to open a window on; SDL is not asked to probe
    // its other drivers (a console's, for example) for one.
    const auto set = [](const char* name) { return std::getenv(name) != nullptr && *std::getenv(name) != 0; };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) {
        window_ = render::RenderTarget::OpenWindow("QB", options_.width, options_.height, error);
    }
    if (!window_) {
        std::cout << "no display: running headless\n";
        engine::Log::Info("No window: " + error);
        return true;
    }
    // With a window the player has a desktop whose browser takes the game's links.
    engine::UrlOpener::SetWindowed(true);
    mouse_ = std::make_unique<::input::SdlTouchSource>(options_.width, options_.height);
    // A script keeps its place as the finger. mouse_ then still exists, but PollEvents passes it
    // no events.
    if (touch_ == nullptr) touch_ = mouse_.get();
    return true;
}

void GameView::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // Closing only raises the flag that QuitRequested reports; the rest of the queue is
            // still drained.
            quit_ = true;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (const auto paused = pause_.OnWindowEvent(event.window.event)) {
                engine::Log::Info(*paused ? "Window minimised: the game pauses" : "Window restored: the game resumes");
                engine::Application::NotifyPause(*paused);
            }
        }
        if (mouse_ && touch_ == mouse_.get()) mouse_->HandleEvent(event);
    }
}

bool GameView::Due(long long frame, double gameSeconds) {
    if (options_.screenshotsDir.empty()) return false;
    // Frame 0 is left out: with a step of 60 the first picture is frame 60, then 120.
    bool due = options_.screenshotEvery > 0 && frame > 0 && frame % options_.screenshotEvery == 0;
    // Uses up each time already reached, even when the count has made the frame due, so one frame
    // gives one picture at most. With times 0.5 and 0.51 and frames at 0.49 and 0.52, the second
    // frame saves once and moves past both. The small margin lets a clock that rounds to just
    // under 0.5 still count.
    while (nextTime_ < options_.screenshotAt.size() && gameSeconds + 1e-9 >= options_.screenshotAt[nextTime_]) {
        ++nextTime_;
        due = true;
    }
    return due;
}

void GameView::Save(long long frame) {
    if (!offscreen_) {
        std::string error;
        offscreen_ = render::RenderTarget::Offscreen(options_.width, options_.height, error);
        if (!offscreen_) {
            engine::Log::Error("No offscreen surface for saved frames: " + error);
            // With the folder name empty Due answers false from now on, so the failure is logged
            // once and not retried every frame.
            options_.screenshotsDir.clear();
            return;
        }
    }
    offscreen_->DrawFrame();
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", frame);
    const std::string path = (std::filesystem::path(options_.screenshotsDir) / name).string();
    // A failed write is neither counted nor passed to afterSave.
    if (!offscreen_->SaveFrame(path)) return;
    ++saved_;
    if (afterSave) afterSave(path);
}

void GameView::StartGameFrames(long long frame, double gameSeconds) {
    firstFrame_ = frame;
    startSeconds_ = gameSeconds;
}

void GameView::AfterFrame(long long frame, double gameSeconds) {
    if (window_) {
        PollEvents();
        window_->DrawFrame();
    }
    if (!firstFrame_) return;
    // If the game scene started at loop frame 100, loop frame 160 is game frame 60 and is saved as
    // frame_000060.png.
    const long long gameFrame = frame - *firstFrame_;
    if (Due(gameFrame, gameSeconds - startSeconds_)) Save(gameFrame);
}

}  // namespace kq::apps
