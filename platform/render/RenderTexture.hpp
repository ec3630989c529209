#pragma once
// A texture a camera draws into. After each frame in which its camera drew, its pixels are read
// back into a CPU texture that any renderer can show or a test can probe.
//
// The descriptor says how a device texture would be made (format, depth bits, samples, wrap and
// filter modes, colour space, mip maps). The software renderer draws every target as 32-bit RGBA
// without depth, multisampling or mip maps, so it keeps the descriptor for the callers that set
// it and ignores it when drawing.
#include <memory>

#include "platform/render/Texture2D.hpp"

namespace render {

struct RenderTextureDescriptor {
    int format = 0;  // 32-bit ARGB
    int depthBits = 16;
    int antiAliasing = 1;  // samples per pixel
    int wrapMode = 1;      // clamp
    int filterMode = 0;    // point
    bool sRGB = false;
    bool mipMaps = false;
};

class RenderTexture {
public:
    RenderTexture(int width, int height, RenderTextureDescriptor descriptor = {})
        : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height), descriptor_(descriptor),
          pixels_(std::make_shared<Texture2D>(width_, height_)) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    const RenderTextureDescriptor& Descriptor() const { return descriptor_; }
    // The pixels of the last frame drawn into it (transparent black before the first).
    const std::shared_ptr<Texture2D>& Pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    RenderTextureDescriptor descriptor_;
    std::shared_ptr<Texture2D> pixels_;
};

}  // namespace render
