#pragma once
// Fired by the rack service: after every resolution pass, once the board is cleaned up.
namespace kq::lib::rack::signals {

struct RackResolvedSignal {};

}  // namespace kq::lib::rack::signals
