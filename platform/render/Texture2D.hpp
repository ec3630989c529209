#pragma once
// A texture kept on the CPU: width, height and 8-bit RGBA pixels, rows from the top. Images are
// decoded from any format SDL2_image reads (PNG, JPEG, ...) and encoded as PNG.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.hpp"

namespace render {

class Texture2D {
public:
    // A texture of the size with every pixel transparent black; sizes below 1 become 1.
    Texture2D(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width * Height * 4 bytes, R, G, B, A per pixel.
    const std::vector<std::uint8_t>& RawPixels() const { return pixels_; }

    engine::Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, engine::Color color);
    // Replaces size and pixels by the given RGBA rows (top first); false (unchanged) when the
    // byte count does not match the size.
    bool SetRawPixels(int width, int height, std::vector<std::uint8_t> pixels);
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
};

}  // namespace render
