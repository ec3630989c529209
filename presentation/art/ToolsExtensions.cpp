/*
 * Copies a render texture into a new texture. ConvertToTexture asks TextureFormatFor for the
 * matching format, then makes the source the active render texture for the length of the read. The
 * active render texture is shared state, so it is put back at the end.
 */
#include "presentation/art/ToolsExtensions.hpp"

#include <stdexcept>
#include <string>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::tools {

render::TextureFormat Extensions::TextureFormatFor(int renderTextureFormat) {
    // The cast accepts an int that matches no enumerator; such a value lands in default and ends
    // in the throw below.
    switch (static_cast<render::RenderTextureFormat>(renderTextureFormat)) {
        case render::RenderTextureFormat::ARGB32:
            return render::TextureFormat::ARGB32;
        case render::RenderTextureFormat::ARGBHalf:
            return render::TextureFormat::RGBAHalf;
        case render::RenderTextureFormat::ARGBFloat:
            return render::TextureFormat::RGBAFloat;
        default:
            break;
    }
    throw std::out_of_range(std::string("a render texture of format ") + render::RenderTextureFormatName(renderTextureFormat) +
                            " has no texture format to be read back into");
}

std::shared_ptr<render::Texture2D> Extensions::ConvertToTexture(const std::shared_ptr<render::RenderTexture>& rt) {
    if (!rt) throw std::out_of_range("ConvertToTexture needs a render texture");
    const int from = rt->Descriptor().format;
    // Looked up before the texture is created or the source made active, so an unsupported format
    // throws with the active render texture untouched.
    const render::TextureFormat to = TextureFormatFor(from);
    engine::Log::Info(Format("Convert {0} to {1}", std::string(render::RenderTextureFormatName(from)),
                             std::string(render::TextureFormatName(to))));
    auto texture = std::make_shared<render::Texture2D>(rt->Width(), rt->Height(), to, rt->Descriptor().mipMaps);
    // Whatever was active before (a capture in progress, a tool's own target) is active again
    // afterwards, so later read-backs do not read this texture by mistake.
    const std::shared_ptr<render::RenderTexture> previous = render::RenderTexture::Active();
    render::RenderTexture::SetActive(rt);
    // The call names no source: the pixels come from the active render texture, so rt must be
    // active by now.
    texture->ReadPixels(0, 0, rt->Width(), rt->Height(), 0, 0);
    texture->Apply();
    render::RenderTexture::SetActive(previous);
    return texture;
}

}  // namespace kq::lib::tools
