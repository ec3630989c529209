#pragma once
// Fired by the rack service: after a level's board was built and coloured.
namespace kq::lib::rack::signals {

struct LevelLoadedSignal {};

}  // namespace kq::lib::rack::signals
