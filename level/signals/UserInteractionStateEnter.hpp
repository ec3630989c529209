#pragma once
// Level bus: the level waits for the player's input.

namespace kq::lib::bubbleshooter::signals {

struct UserInteractionStateEnter {};

}  // namespace kq::lib::bubbleshooter::signals
