#pragma once
// The level's input service is built: the installers bind it here, where its stand-in stood.
#include "level/input/InputManager.hpp"

namespace kq::standins {

using InputManager = kq::lib::input::InputManager;

}  // namespace kq::standins
