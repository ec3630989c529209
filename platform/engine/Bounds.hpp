#pragma once
// An axis-aligned box given by its centre and extents (half sizes).
#include "platform/engine/Math.hpp"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    // Grows the box so that it contains the point.
    void Encapsulate(Vector3 point) { *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
