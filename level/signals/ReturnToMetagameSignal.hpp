#pragma once
// Level bus: the level is over and the player goes back to the metagame scene.

namespace kq::lib::bubbleshooter::signals {

struct ReturnToMetagameSignal {};

}  // namespace kq::lib::bubbleshooter::signals
