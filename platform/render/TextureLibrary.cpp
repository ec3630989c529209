/*
 * Keeps one process-wide cache of textures and materials, filled on demand. A lookup tries the
 * map, then asks the source and decodes its bytes, and stores the result even when it is null, so
 * a failing name is neither fetched nor logged again. Names added in code go into the same maps,
 * which is how they come before the source.
 */
#include "platform/render/TextureLibrary.hpp"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/render/Texture2D.hpp"

namespace render {
namespace {

struct State {
    TextureLibrary::Source source;
    std::map<std::string, TextureHandle> textures;  // null: tried and failed
    std::map<std::string, MaterialHandle> materials;
};

State& Library() {
    static State state;
    return state;
}

std::optional<std::vector<std::uint8_t>> Bytes(const std::string& name) {
    auto& state = Library();
    // Calling an empty std::function would throw, so having no source counts as having no asset.
    if (!state.source) return std::nullopt;
    return state.source(name);
}

}  // namespace

// The maps are left alone: names found or failed under an earlier source keep their result until
// they are added anew or Reset is called.
void TextureLibrary::SetSource(Source source) { Library().source = std::move(source); }

void TextureLibrary::Add(const std::string& name, TextureHandle texture) { Library().textures[name] = std::move(texture); }

void TextureLibrary::AddMaterial(const std::string& name, MaterialHandle material) {
    Library().materials[name] = std::move(material);
}

TextureHandle TextureLibrary::Texture(const std::string& name) {
    auto& textures = Library().textures;
    if (const auto it = textures.find(name); it != textures.end()) return it->second;
    TextureHandle loaded;
    if (const auto bytes = Bytes(name)) {
        // The 1 x 1 size is a placeholder that a successful LoadImage replaces.
        auto texture = std::make_shared<Texture2D>(1, 1);
        if (texture->LoadImage(*bytes)) loaded = std::move(texture);
    }
    if (!loaded) engine::Log::Error("Texture " + name + " could not be loaded");
    textures[name] = loaded;
    return loaded;
}

TextureHandle TextureLibrary::TextureOr(const std::string& name, const TextureHandle& fallback) {
    const auto& state = Library();
    // Going on to Texture here would log an error and cache a null under the name.
    if (!state.source && !state.textures.contains(name)) return fallback;
    TextureHandle texture = Texture(name);
    return texture ? texture : fallback;
}

MaterialHandle TextureLibrary::FindMaterial(const std::string& name) {
    auto& materials = Library().materials;
    if (const auto it = materials.find(name); it != materials.end()) return it->second;
    MaterialHandle loaded;
    std::string error = "no such asset";
    if (const auto bytes = Bytes(name)) {
        // With exceptions turned off, malformed text gives a discarded value instead of throwing.
        const auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (auto material = Material::FromJson(json, error)) loaded = std::make_shared<Material>(std::move(*material));
    }
    if (!loaded) engine::Log::Error("Material " + name + " could not be loaded: " + error);
    materials[name] = loaded;
    return loaded;
}

void TextureLibrary::Reset() { Library() = State{}; }

}  // namespace render
