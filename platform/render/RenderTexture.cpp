/*
 * Keeps the one render texture that is active for read-backs, shared by the whole program, and
 * turns descriptor format numbers into names.
 */
#include "platform/render/RenderTexture.hpp"

namespace render {
namespace {
// The slot shares ownership, so the active texture stays alive until another or null replaces it.
std::shared_ptr<RenderTexture>& ActiveSlot() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}
}  // namespace

const char* RenderTextureFormatName(int format) {
    // The format is a plain int and the list has gaps: 3, for example, matches no case and ends as
    // "Unknown".
    switch (static_cast<RenderTextureFormat>(format)) {
        case RenderTextureFormat::ARGB32:
            return "ARGB32";
        case RenderTextureFormat::Depth:
            return "Depth";
        case RenderTextureFormat::ARGBHalf:
            return "ARGBHalf";
        case RenderTextureFormat::RGB565:
            return "RGB565";
        case RenderTextureFormat::ARGB4444:
            return "ARGB4444";
        case RenderTextureFormat::Default:
            return "Default";
        case RenderTextureFormat::DefaultHDR:
            return "DefaultHDR";
        case RenderTextureFormat::ARGBFloat:
            return "ARGBFloat";
        case RenderTextureFormat::RFloat:
            return "RFloat";
        case RenderTextureFormat::R8:
            return "R8";
    }
    return "Unknown";
}

// This is a reference to the slot itself, so a caller who means to restore the texture later must
// copy the pointer before calling SetActive.
const std::shared_ptr<RenderTexture>& RenderTexture::Active() { return ActiveSlot(); }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ActiveSlot() = std::move(texture); }

}  // namespace render
