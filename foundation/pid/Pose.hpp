#pragma once
// The part of a transform the smoothing reads and writes: position and rotation. The scene
// layer's transform will provide the same.
#include "platform/engine/Math.hpp"

namespace kq::lib::pid {

struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();

    engine::Vector3 Forward() const { return rotation.Forward(); }
};

}  // namespace kq::lib::pid
