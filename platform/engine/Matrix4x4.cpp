/*
 * Builds affine transforms and applies them to column vectors, so in a product the right-hand
 * matrix acts first. Elements are reached through the (row, col) accessor, which hides the
 * column-major storage. Points and directions share one matrix-vector product and differ only in
 * the w they enter with.
 */
#include "platform/engine/Matrix4x4.hpp"

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 translation) {
    Matrix4x4 m = Identity();
    m(0, 3) = translation.x;
    m(1, 3) = translation.y;
    m(2, 3) = translation.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 m = Identity();
    // Each column is where the rotation sends one axis. For a quarter turn about z, zz and wz are
    // both 0.5, so column 0 becomes (0, 1, 0): x turns into y.
    m(0, 0) = 1.0f - 2.0f * (yy + zz);
    m(0, 1) = 2.0f * (xy - wz);
    m(0, 2) = 2.0f * (xz + wy);
    m(1, 0) = 2.0f * (xy + wz);
    m(1, 1) = 1.0f - 2.0f * (xx + zz);
    m(1, 2) = 2.0f * (yz - wx);
    m(2, 0) = 2.0f * (xz - wy);
    m(2, 1) = 2.0f * (yz + wx);
    m(2, 2) = 1.0f - 2.0f * (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 m = Identity();
    m(0, 0) = scale.x;
    m(1, 1) = scale.y;
    m(2, 2) = scale.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    Matrix4x4 m = Rotate(rotation);
    // Scaling the columns equals Rotate(rotation) * Scale(scale) without a full product. Scale
    // therefore acts along the local axes before the rotation; multiplying rows instead would
    // apply it afterwards.
    for (int row = 0; row < 3; ++row) {
        m(row, 0) *= scale.x;
        m(row, 1) *= scale.y;
        m(row, 2) *= scale.z;
    }
    // Written after the scaling and into column 3, so the translation is neither scaled nor
    // rotated.
    m(0, 3) = translation.x;
    m(1, 3) = translation.y;
    m(2, 3) = translation.z;
    return m;
}

Vector4 Matrix4x4::GetColumn(int col) const { return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)}; }

void Matrix4x4::SetColumn(int col, Vector4 column) {
    (*this)(0, col) = column.x;
    (*this)(1, col) = column.y;
    (*this)(2, col) = column.z;
    (*this)(3, col) = column.w;
}

Vector4 Matrix4x4::GetRow(int row) const { return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)}; }

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // Collects into a separate matrix, so multiplying a matrix by itself still reads unchanged
    // elements.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
            r(row, col) = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {Vector4::Dot(GetRow(0), v), Vector4::Dot(GetRow(1), v), Vector4::Dot(GetRow(2), v),
            Vector4::Dot(GetRow(3), v)};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    // With w = 1 the translation column is added once. The resulting w is dropped without dividing
    // by it, so projection matrices need other handling.
    const Vector4 r = *this * Vector4(p, 1.0f);
    return r.XYZ();
}

Vector3 Matrix4x4::MultiplyVector(Vector3 d) const {
    // With w = 0 the translation column contributes nothing, while rotation and scale still apply,
    // so the length may change.
    const Vector4 r = *this * Vector4(d, 0.0f);
    return r.XYZ();
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    os << "[";
    // Prints row by row, not in storage order, with "; " between rows.
    for (int row = 0; row < 4; ++row) os << (row == 0 ? "" : "; ") << m.GetRow(row);
    return os << "]";
}

}  // namespace engine
