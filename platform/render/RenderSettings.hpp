#pragma once
// The scene's render settings: fog by distance from the camera (linear between a start and an end
// distance, or exponential by a density). Off by default.
#include "platform/engine/Math.hpp"

namespace render {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;

    // The share of an object's own colour left at that distance (1 everywhere while fog is
    // off): linear fog keeps 1 before the start and 0 past the end; exponential fog keeps
    // e^-(density d), squared fog e^-(density d)^2.
    static float FogFactor(float distance);
    static engine::Color ApplyFog(engine::Color color, float distance);
    static void Reset();
};

}  // namespace render
