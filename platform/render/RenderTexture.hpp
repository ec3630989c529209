#pragma once
// A texture a camera draws into. After each frame in which its camera drew, its pixels are read
// back into a CPU texture that any renderer can show or a test can probe.
#include <memory>

#include "platform/render/Texture2D.hpp"

namespace render {

class RenderTexture {
public:
    RenderTexture(int width, int height) : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height),
                                           pixels_(std::make_shared<Texture2D>(width_, height_)) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels of the last frame drawn into it (transparent black before the first).
    const std::shared_ptr<Texture2D>& Pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    std::shared_ptr<Texture2D> pixels_;
};

}  // namespace render
