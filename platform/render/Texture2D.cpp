/*
 * Keeps RGBA bytes in one tightly packed vector and moves them between encoded images, single
 * pixels and the active render texture. Decoding goes through an SDL surface converted to RGBA32
 * and then into the vector; encoding wraps the vector in a surface and saves that to a memory
 * stream. A pixel starts at byte (y * width + x) * 4, so width, height and vector length have to
 * change together. Changes to the pixels also raise the revision.
 */
#include "platform/render/Texture2D.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/engine/Log.hpp"
#include "platform/render/RenderTexture.hpp"

namespace render {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Clamping first keeps the cast from wrapping, and lround goes to the nearest step: 0.5 scales to
// 127.5 and gives 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The surface that shows the texture's pixels (not copied; valid while the texture is).
SurfacePtr WrapPixels(const std::vector<std::uint8_t>& pixels, int width, int height) {
    // SDL asks for a mutable pointer, hence the const_cast. It does not own memory passed this
    // way, so freeing the surface leaves the vector alone.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGBA32));
}

// Bytes written to a growing memory stream by `save`; empty when it fails.
template <class Save>
std::vector<std::uint8_t> SaveToMemory(const std::vector<std::uint8_t>& pixels, int width, int height, Save save) {
    const SurfacePtr surface = WrapPixels(pixels, width, height);
    if (!surface) return {};
    // SDL2 has no growing memory stream: write to a buffer large enough for an uncompressed
    // image with generous headroom for headers.
    std::vector<std::uint8_t> buffer(pixels.size() + 64 * 1024);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (stream == nullptr) return {};
    const bool saved = save(surface.get(), stream) == 0;
    // The stream position after saving is the encoded length; it has to be read before the close
    // frees the stream.
    const Sint64 size = SDL_RWtell(stream);
    SDL_RWclose(stream);
    if (!saved || size <= 0) return {};
    buffer.resize(static_cast<size_t>(size));
    return buffer;
}

}  // namespace

// The buffer is sized from the clamped members, which are declared before it and so are set first:
// a size of 0 x 3 becomes 1 x 3 and holds 12 bytes.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) : Texture2D(width, height) {
    format_ = format;
    if (mipChain) {
        // Counts halvings on top of the base level: 256 x 64 has 8 of them, so 9 levels, and a
        // side of 5 goes 5, 2, 1 for 3 levels.
        for (int side = std::max(width_, height_); side > 1; side /= 2) ++mipCount_;
    }
}

const char* TextureFormatName(TextureFormat format) {
    switch (format) {
        case TextureFormat::ARGB32:
            return "ARGB32";
        case TextureFormat::RGBAHalf:
            return "RGBAHalf";
        case TextureFormat::RGBAFloat:
            return "RGBAFloat";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    const std::shared_ptr<RenderTexture>& active = RenderTexture::Active();
    if (!active) {
        engine::Log::Error("ReadPixels: no render texture is active to read from");
        return false;
    }
    const Texture2D& source = *active->Pixels();
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int sx = x + column, sy = y + row, dx = destX + column, dy = destY + row;
            // Both ends are tested for each pixel, so cropping does not shift the rest: with destX
            // -1, column 0 is dropped and column 1 lands at x 0.
            if (sx < 0 || sy < 0 || sx >= source.width_ || sy >= source.height_) continue;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            std::memcpy(&pixels_[(static_cast<size_t>(dy) * width_ + dx) * 4],
                        &source.pixels_[(static_cast<size_t>(sy) * source.width_ + sx) * 4], 4);
        }
    }
    // Raised once for the whole block, even when cropping left nothing to copy.
    ++revision_;
    return true;
}

engine::Color Texture2D::GetPixel(int x, int y) const {
    // Reads outside the texture give the nearest edge pixel, whereas SetPixel ignores writes
    // there.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, engine::Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++revision_;
}

bool Texture2D::SetRawPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    // The sides are tested before the casts, as a negative one would turn into a huge size_t.
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    ++revision_;
    return true;
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) return false;
    // The 1 makes SDL2_image close the stream, whether or not the decoding succeeds.
    const SurfacePtr decoded(IMG_Load_RW(stream, 1));
    if (!decoded) return false;
    // Decoded surfaces come in various layouts, such as palettes or RGB without alpha; the
    // conversion settles the byte order the vector needs.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w < 1 || rgba->h < 1) return false;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba.get());
    // Copied row by row because a surface's pitch may include padding beyond width * 4.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(&pixels[static_cast<size_t>(row) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    // Members change only from here on, so each failure above leaves the old image whole.
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_ = std::move(pixels);
    ++revision_;
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // The 0 leaves the stream open, since SaveToMemory still reads its position and closes it.
    return SaveToMemory(pixels_, width_, height_,
                        [](SDL_Surface* surface, SDL_RWops* stream) { return IMG_SavePNG_RW(surface, stream, 0); });
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    return SaveToMemory(pixels_, width_, height_, [quality](SDL_Surface* surface, SDL_RWops* stream) {
        return IMG_SaveJPG_RW(surface, stream, 0, std::clamp(quality, 0, 100));
    });
}

}  // namespace render
