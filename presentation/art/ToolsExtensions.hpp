#pragma once
// Tools for effect authors: a render texture copied into a new CPU texture.
#include <memory>

#include "platform/render/RenderTexture.hpp"
#include "platform/render/Texture2D.hpp"

namespace kq::lib::tools {

class Extensions {
public:
    // The texture format a render texture's format is read back into: 8-bit ARGB to ARGB32,
    // half-float ARGB to RGBAHalf, float ARGB to RGBAFloat. Any other format is a caller's
    // mistake: std::out_of_range.
    static render::TextureFormat TextureFormatFor(int renderTextureFormat);
    // A new texture of the render texture's size and format (with mip levels when it has them)
    // holding its pixels, read back by making it the active render texture; the render texture
    // that was active before is active again afterwards. Logs "Convert {0} to {1}" with the two
    // format names. Throws std::out_of_range for a format TextureFormatFor does not take; a null
    // render texture is one as well.
    static std::shared_ptr<render::Texture2D> ConvertToTexture(const std::shared_ptr<render::RenderTexture>& rt);
};

}  // namespace kq::lib::tools
