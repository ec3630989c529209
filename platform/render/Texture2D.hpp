#pragma once
// A texture kept on the CPU: width, height and 8-bit RGBA pixels, rows from the top. Images are
// decoded from any format SDL2_image reads (PNG, JPEG, ...) and encoded as PNG.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.hpp"

namespace render {

// The formats a texture may be made in.
enum class TextureFormat {
    ARGB32 = 5,     // 8 bits per channel
    RGBAHalf = 17,  // 16-bit float per channel
    RGBAFloat = 20, // 32-bit float per channel
};
const char* TextureFormatName(TextureFormat format);

class Texture2D {
public:
    // A texture of the size with every pixel transparent black; sizes below 1 become 1.
    Texture2D(int width, int height);
    // The same in a format, with a full chain of mip levels when mipChain is set. The software
    // renderer keeps and draws every texture at 8 bits per channel: the format says how a device
    // texture would be made and what its reader expects.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    TextureFormat Format() const { return format_; }
    // 1 without mip levels, else one per halving of the larger side down to 1 pixel.
    int MipmapCount() const { return mipCount_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width * Height * 4 bytes, R, G, B, A per pixel.
    const std::vector<std::uint8_t>& RawPixels() const { return pixels_; }

    engine::Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, engine::Color color);
    // Replaces size and pixels by the given RGBA rows (top first); false (unchanged) when the
    // byte count does not match the size.
    bool SetRawPixels(int width, int height, std::vector<std::uint8_t> pixels);
    // Copies the block of width x height pixels at (x, y) of the active render texture
    // (RenderTexture::Active) to (destX, destY) of this texture; the parts outside either are
    // left out. False (logged, unchanged) when no render texture is active.
    bool ReadPixels(int x, int y, int width, int height, int destX, int destY);
    // Marks the pixels changed, so a device copy is made again.
    void Apply() { ++revision_; }
    // Grows by one with every change of the pixels, so a copy held elsewhere (a GPU texture)
    // knows when it is stale.
    std::uint64_t Revision() const { return revision_; }

    // Replaces size and pixels by the decoded image; false (texture unchanged) when the bytes
    // are no image SDL2_image can read.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    // The texture as PNG bytes; empty when encoding fails.
    std::vector<std::uint8_t> EncodeToPNG() const;
    // The texture as JPEG bytes of the quality (0..100); empty when encoding fails.
    std::vector<std::uint8_t> EncodeToJPG(int quality = 90) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
    TextureFormat format_ = TextureFormat::ARGB32;
    int mipCount_ = 1;
};

}  // namespace render
