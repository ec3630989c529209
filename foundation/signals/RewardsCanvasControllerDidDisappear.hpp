#pragma once
// Metagame bus: the reward chest screen has disappeared.

namespace kq::lib::signals {

struct RewardsCanvasControllerDidDisappear {};

}  // namespace kq::lib::signals
