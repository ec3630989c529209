/*
 * Stores the global shader values in one shared property block and forwards each typed getter and
 * setter to it. The getters that take a name turn it into an id through Shader first, so even
 * asking for an unknown name gives that name an id.
 */
#include "platform/render/ShaderGlobals.hpp"

#include "platform/render/Shader.hpp"

namespace render {

MaterialPropertyBlock& ShaderGlobals::Values() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static MaterialPropertyBlock values;
    return values;
}

void ShaderGlobals::SetGlobalFloat(int propertyId, float value) { Values().SetFloat(propertyId, value); }
void ShaderGlobals::SetGlobalColor(int propertyId, engine::Color value) { Values().SetColor(propertyId, value); }
void ShaderGlobals::SetGlobalVector(int propertyId, Vector4 value) { Values().SetVector(propertyId, value); }
void ShaderGlobals::SetGlobalTexture(int propertyId, const std::string& texture) {
    Values().SetTexture(propertyId, texture);
}

std::optional<float> ShaderGlobals::GetGlobalFloat(int propertyId) { return Values().GetFloat(propertyId); }
std::optional<engine::Color> ShaderGlobals::GetGlobalColor(int propertyId) { return Values().GetColor(propertyId); }
std::optional<Vector4> ShaderGlobals::GetGlobalVector(int propertyId) { return Values().GetVector(propertyId); }
std::optional<std::string> ShaderGlobals::GetGlobalTexture(int propertyId) { return Values().GetTexture(propertyId); }
std::optional<float> ShaderGlobals::GetGlobalFloat(std::string_view propertyName) {
    return GetGlobalFloat(Shader::PropertyToID(propertyName));
}
std::optional<std::string> ShaderGlobals::GetGlobalTexture(std::string_view propertyName) {
    return GetGlobalTexture(Shader::PropertyToID(propertyName));
}

void ShaderGlobals::SetTime(double gameSeconds) {
    // Looked up once and kept; Reset clears values but not ids, so this one stays right.
    static const int time = Shader::PropertyToID("_Time");
    const auto t = static_cast<float>(gameSeconds);
    // At 40 game seconds the vector is (2, 40, 80, 120).
    SetGlobalVector(time, {t / 20.0f, t, 2.0f * t, 3.0f * t});
}

// This drops "_Time" too, until the next SetTime.
void ShaderGlobals::Reset() { Values().Clear(); }

}  // namespace render
