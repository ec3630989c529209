#pragma once
// Where frames are drawn: an SDL2 window (accelerated with vsync, SDL's software renderer when
// no accelerated one opens; the frame is scaled to fit the window) or an offscreen surface drawn
// by the software renderer. Both run the same FrameRenderer and save frames as PNG through
// Texture2D::EncodeToPNG.
#include <memory>
#include <optional>
#include <string>

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include "platform/render/FrameRenderer.hpp"
#include "platform/render/Texture2D.hpp"

namespace render {

class RenderTarget {
public:
    // A window of a frame of width x height pixels, shrunk to fit the display; none (with the
    // reason in error) when no window opens (no display).
    static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, int width, int height, std::string& error);
    // An offscreen surface of width x height pixels; none when SDL cannot make one.
    static std::unique_ptr<RenderTarget> Offscreen(int width, int height, std::string& error);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsWindow() const { return window_ != nullptr; }
    SDL_Window* Window() const { return window_; }

    // Draws every camera into the target and shows it (a window presents it).
    void DrawFrame();
    // The last frame drawn.
    Texture2D ReadPixels() const { return frame_->ReadPixels(); }
    // Writes the last frame as a PNG file; false (logged) when it cannot.
    bool SaveFrame(const std::string& path) const;
    const FrameStats& Stats() const { return frame_->Stats(); }

private:
    RenderTarget() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameRenderer> frame_;
    int width_ = 0;
    int height_ = 0;
    bool videoStarted_ = false;
};

}  // namespace render
