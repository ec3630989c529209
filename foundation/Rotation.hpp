#pragma once
// Turning direction of rotating board pieces, as stored in data (integers).
// TODO(text helpers): this enumeration belongs with the shared enum helpers; once they are on main,
// this header should include theirs instead of defining it.
#include <cstdint>

namespace kq::lib::utils::enums {

enum class Rotation : std::int32_t {
    None = 0,
    CW = 1,
    CCW = 2,
    Clockwise = CW,
    CounterClockwise = CCW,
};

// CW <-> CCW; None stays None.
constexpr Rotation Reverse(Rotation rotation) {
    switch (rotation) {
        case Rotation::CW: return Rotation::CCW;
        case Rotation::CCW: return Rotation::CW;
        default: return rotation;
    }
}

}  // namespace kq::lib::utils::enums
