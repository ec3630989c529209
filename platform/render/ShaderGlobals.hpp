#pragma once
// The layer's global shader values, read at every draw when neither a renderer's block nor its
// material has the property: floats, colours, vectors and textures by asset name. "_Time" is a
// vector whose y is the game seconds; the frame renderer sets it before every frame.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"

namespace render {

class ShaderGlobals {
public:
    static void SetGlobalFloat(int propertyId, float value);
    static void SetGlobalColor(int propertyId, engine::Color value);
    static void SetGlobalVector(int propertyId, Vector4 value);
    static void SetGlobalTexture(int propertyId, const std::string& texture);

    static std::optional<float> GetGlobalFloat(int propertyId);
    static std::optional<engine::Color> GetGlobalColor(int propertyId);
    static std::optional<Vector4> GetGlobalVector(int propertyId);
    static std::optional<std::string> GetGlobalTexture(int propertyId);
    static std::optional<float> GetGlobalFloat(std::string_view propertyName);
    static std::optional<std::string> GetGlobalTexture(std::string_view propertyName);

    // "_Time" = (t / 20, t, 2 t, 3 t) for game seconds t.
    static void SetTime(double gameSeconds);
    // Forgets every value (tests, a new run).
    static void Reset();

private:
    static MaterialPropertyBlock& Values();
};

}  // namespace render
