/*
 * Names the directions and speed classes of a swipe; None means not determined yet, Other a
 * movement too far from every axis.
 */
#pragma once
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::input {

enum class SwipeDirection { None = 0, Other = 1, Up = 2, Down = 3, Left = 4, Right = 5 };
QB_ENUM_NAMES(SwipeDirection, None, Other, Up, Down, Left, Right)

enum class SwipeSpeed { None = 0, Slow = 1, Fast = 2 };
QB_ENUM_NAMES(SwipeSpeed, None, Slow, Fast)

}  // namespace kq::lib::input
