#pragma once
// Level bus: the level stopped waiting for the player's input.

namespace kq::lib::bubbleshooter::signals {

struct UserInteractionStateLeave {};

}  // namespace kq::lib::bubbleshooter::signals
