#pragma once
// Names a collider of a World: a slot index and the slot's revision when the collider was added.
// Removing a collider bumps its slot's revision, so an id kept past the removal is detected as
// stale instead of reaching whatever collider reuses the slot.
#include <cstdint>
#include <ostream>

namespace physics2d {

struct ColliderId {
    uint32_t index = 0;
    // 0 is never a live revision: a default id names no collider.
    uint32_t revision = 0;

    constexpr bool operator==(const ColliderId&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const ColliderId& id) {
    return os << "collider " << id.index << " rev " << id.revision;
}

}  // namespace physics2d
