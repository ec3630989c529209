#pragma once
// A 4x4 transform matrix in float, stored column-major (column 3 holds the translation), and the
// four-component vector its columns and rows are read as. Points are columns: M x (x, y, z, 1).
#include <array>
#include <ostream>

#include "platform/engine/Math.hpp"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector3 XYZ() const { return {x, y, z}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
};

struct Matrix4x4 {
    // Element (row, col) is values[col * 4 + row].
    std::array<float, 16> values{};

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 m;
        m.values[0] = m.values[5] = m.values[10] = m.values[15] = 1.0f;
        return m;
    }
    static Matrix4x4 Translate(Vector3 translation);
    // The rotation matrix of a quaternion (taken as given: a unit quaternion gives a pure rotation).
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Translate x rotate x scale: what a transform's local values make.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

    constexpr float operator()(int row, int col) const { return values[static_cast<size_t>(col * 4 + row)]; }
    constexpr float& operator()(int row, int col) { return values[static_cast<size_t>(col * 4 + row)]; }
    Vector4 GetColumn(int col) const;
    void SetColumn(int col, Vector4 column);
    Vector4 GetRow(int row) const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // A point through the affine part (rows 0-2); the bottom row is not applied.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // A direction: the upper 3x3 block only, no translation.
    Vector3 MultiplyVector(Vector3 direction) const;

    constexpr bool operator==(const Matrix4x4&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Vector4& v);
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace engine
