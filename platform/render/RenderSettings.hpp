#pragma once
// The scene's render settings: linear fog by distance from the camera. Off by default.
#include "platform/engine/Math.hpp"

namespace render {

struct RenderSettings {
    static inline bool fog = false;
    static inline engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;

    // The share of an object's own colour left at that distance: 1 before the start, 0 past
    // the end, linear between (1 everywhere while fog is off).
    static float FogFactor(float distance);
    static engine::Color ApplyFog(engine::Color color, float distance);
    static void Reset();
};

}  // namespace render
