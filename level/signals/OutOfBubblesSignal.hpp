#pragma once
// Level bus: the level is lost because the launcher ran empty.

namespace kq::lib::bubbleshooter::signals {

struct OutOfBubblesSignal {};

}  // namespace kq::lib::bubbleshooter::signals
