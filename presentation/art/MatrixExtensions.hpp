#pragma once
// Reading a transform matrix back as the engine's transform values.
#include "platform/engine/Matrix4x4.hpp"

namespace kq::art {

class MatrixExtensions {
public:
    // The look rotation whose forward is column 2 and whose up is column 1, normalised.
    static engine::Quaternion ExtractRotation(const engine::Matrix4x4& matrix);
    // Column 3: (m03, m13, m23).
    static engine::Vector3 ExtractPosition(const engine::Matrix4x4& matrix);
    // The lengths of columns 0, 1 and 2, each read as four components.
    static engine::Vector3 ExtractScale(const engine::Matrix4x4& matrix);
};

}  // namespace kq::art
