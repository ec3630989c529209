/*
 * Reads back the global shader values held in two maps, one for floats and one for texture names.
 * The lookups by name turn the name into a property id and use the lookups by id.
 */
#include "level/presentation/ShaderGlobals.hpp"

#include "platform/render/Shader.hpp"

namespace kq::qb::bubbleshooter {

// An empty result means the property was never set, which keeps it distinct from a stored 0.
std::optional<float> ShaderGlobals::GetGlobalFloat(int propertyId) const {
    const auto it = floats_.find(propertyId);
    return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
}

std::optional<std::string> ShaderGlobals::GetGlobalTexture(int propertyId) const {
    const auto it = textures_.find(propertyId);
    return it == textures_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<float> ShaderGlobals::GetGlobalFloat(std::string_view propertyName) const {
    return GetGlobalFloat(render::Shader::PropertyToID(propertyName));
}

std::optional<std::string> ShaderGlobals::GetGlobalTexture(std::string_view propertyName) const {
    return GetGlobalTexture(render::Shader::PropertyToID(propertyName));
}

}  // namespace kq::qb::bubbleshooter
