/*
 * Builds a place to draw frames, either a window or an offscreen surface, and owns the SDL objects
 * behind it. Both factories fill a new target step by step and, on a failure, return null with
 * SDL's message in error; the half-built target is then released by the destructor, which tests
 * each handle. DrawFrame comes before SaveFrame, which reads back what was drawn.
 */
#include "platform/render/RenderTarget.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <fstream>

#include "platform/engine/Log.hpp"

namespace render {

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, int width, int height,
                                                       std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    // Set as soon as the subsystem is up, so that any later early return still has the destructor
    // balance SDL_InitSubSystem.
    target->videoStarted_ = true;
    target->width_ = width;
    target->height_ = height;
    // The window keeps the frame's aspect and fits in the usable part of the display.
    int windowWidth = width;
    int windowHeight = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The smallest ratio wins, and the 1.0 stops a small frame from being enlarged. A 1000 x
        // 1000 frame on a usable area of 2000 x 500 gets min(1, 2, 0.5) = 0.5, a 500 x 500 window.
        const double scale = std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
        windowWidth = std::max(1, static_cast<int>(width * scale));
        windowHeight = std::max(1, static_cast<int>(height * scale));
    }
    target->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                       windowHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (target->window_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (target->renderer_ == nullptr) {
        // SDL_GetError is read before the second attempt, which could replace the message.
        engine::Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "): drawing in software");
        target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (target->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    // Everything draws in frame pixels; SDL scales them (and the mouse) to the window.
    SDL_RenderSetLogicalSize(target->renderer_, width, height);
    target->frame_ = std::make_unique<FrameRenderer>(target->renderer_, width, height);
    return target;
}

std::unique_ptr<RenderTarget> RenderTarget::Offscreen(int width, int height, std::string& error) {
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->width_ = width;
    target->height_ = height;
    // The software renderer draws into this surface, so the surface must outlive it. No video
    // subsystem is started here, and videoStarted_ stays false.
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (target->surface_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
    if (target->renderer_ == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    target->frame_ = std::make_unique<FrameRenderer>(target->renderer_, width, height);
    return target;
}

RenderTarget::~RenderTarget() {
    // The frame renderer was given renderer_, so it goes first; left to the member destructors it
    // would outlive the renderer. The renderer then goes before the surface or window it draws to,
    // and the video subsystem last.
    frame_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderTarget::DrawFrame() {
    frame_->DrawFrame();
    // An offscreen target has no window to present to; its pixels stay in the surface.
    if (window_ != nullptr) SDL_RenderPresent(renderer_);
}

bool RenderTarget::SaveFrame(const std::string& path) const {
    const auto png = ReadPixels().EncodeToPNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (png.empty() || !out) {
        engine::Log::Error("Could not write the frame " + path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace render
