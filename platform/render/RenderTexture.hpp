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

// The formats a render texture's descriptor names (its `format` value).
enum class RenderTextureFormat {
    ARGB32 = 0,  // 8 bits per channel
    Depth = 1,
    ARGBHalf = 2,  // 16-bit float per channel
    RGB565 = 4,
    ARGB4444 = 5,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,  // 32-bit float per channel
    RFloat = 14,
    R8 = 16,
};
// The format's name ("ARGB32", ...); "Unknown" for a value the list does not name.
const char* RenderTextureFormatName(int format);

struct RenderTextureDescriptor {
    int format = 0;  // a RenderTextureFormat value; 0 is 32-bit ARGB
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

    // The render texture that reading pixels back (Texture2D::ReadPixels) reads from; none at
    // first. Whoever sets it for a read-back sets the previous one back afterwards.
    static const std::shared_ptr<RenderTexture>& Active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    int width_;
    int height_;
    RenderTextureDescriptor descriptor_;
    std::shared_ptr<Texture2D> pixels_;
};

}  // namespace render
