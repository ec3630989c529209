#pragma once
// Level bus: the continue offer is on screen.

namespace kq::lib::bubbleshooter::signals {

struct DesperateBuyOfferedSignal {};

}  // namespace kq::lib::bubbleshooter::signals
