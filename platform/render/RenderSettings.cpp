/*
 * Turns a distance into the share of colour that survives the fog, then mixes the colour with the
 * fog colour by that share. The settings are static, so a change affects every later call.
 */
#include "platform/render/RenderSettings.hpp"

#include <algorithm>
#include <cmath>

namespace render {

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    if (fogMode == FogMode::Exponential) return std::clamp(std::exp(-fogDensity * distance), 0.0f, 1.0f);
    if (fogMode == FogMode::ExponentialSquared) {
        const float x = fogDensity * distance;
        return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
    }
    // An empty or reversed range would divide by zero or flip the ramp, so it becomes a hard step
    // at the start distance.
    if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
    // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75.
    return std::clamp((fogEndDistance - distance) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
}

engine::Color RenderSettings::ApplyFog(engine::Color color, float distance) {
    const float f = FogFactor(distance);
    if (f >= 1.0f) return color;
    // Alpha is kept, so fog never changes transparency.
    return {fogColor.r + (color.r - fogColor.r) * f, fogColor.g + (color.g - fogColor.g) * f,
            fogColor.b + (color.b - fogColor.b) * f, color.a};
}

// These values repeat the initialisers in the header; change both together.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
}

}  // namespace render
