#pragma once
// Asks the board's presentation to play what the last passes did (after a manual drop, and when the
// level flow plays a shot's animations).
namespace kq::lib::rack::signals {

struct TriggerRackAnimationSignal {};

}  // namespace kq::lib::rack::signals
