/*
 * Overwrites the flagged parts of the object's world pose with those of the parent and keeps the
 * rest.
 */
#include "presentation/art/Follow.hpp"

#include <cmath>

#include "presentation/art/RigMath.hpp"

namespace kq::art {

void Follow::LateUpdate() {
    // isValid is set once in Start, while parent is tested again each frame because it may be gone
    // by then.
    if (!isValid || !parent) return;
    engine::Transform& own = GetTransform();
    if (translation) {
        engine::Vector3 position = own.Position();
        const engine::Vector3 followed = parent->Position();
        if (tx) position.x = followed.x;
        if (ty) position.y = followed.y;
        if (tz) position.z = followed.z;
        update_position = position;
        own.SetPosition(position);
    }
    if (rotation) {
        const engine::Quaternion ownRotation = own.Rotation();
        const engine::Quaternion followed = parent->Rotation();
        // w stays the object's own. With only rx set, identity following 90 degrees about x mixes
        // to (0.707, 0, 0, 1), about 70.5 degrees once normalised.
        engine::Quaternion mixed = ownRotation;
        if (rx) mixed.x = followed.x;
        if (ry) mixed.y = followed.y;
        if (rz) mixed.z = followed.z;
        // Mixed components are no rotation until normalised; unnormalised they would skew.
        update_rotation = std::sqrt(Dot(mixed, mixed)) < 1e-5f ? ownRotation : Normalized(mixed);
        own.SetRotation(update_rotation);
    }
}

}  // namespace kq::art
