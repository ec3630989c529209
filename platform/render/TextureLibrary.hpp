#pragma once
// Textures and materials by asset name. The game hands the library a source of asset bytes (its
// asset bundles); PNG textures and JSON materials are decoded on first use and kept. A name the
// source does not have, or bytes that do not decode, give null once, with a logged error.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"

namespace render {

class TextureLibrary {
public:
    // The bytes of an asset of that name, or none.
    using Source = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)>;

    static void SetSource(Source source);
    // Names added in code (generated textures, tests) win over the source.
    static void Add(const std::string& name, TextureHandle texture);
    static void AddMaterial(const std::string& name, MaterialHandle material);
    static TextureHandle Texture(const std::string& name);
    // The named texture when a source is set or the name was added, else the fallback, quietly:
    // for code that has a drawn stand-in of its own where no bundles are loaded (tests, tools).
    static TextureHandle TextureOr(const std::string& name, const TextureHandle& fallback);
    static MaterialHandle FindMaterial(const std::string& name);
    // Forgets the source and everything loaded.
    static void Reset();
};

}  // namespace render
