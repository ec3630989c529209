#pragma once
// Level bus: the intro has shown the launcher.

namespace kq::lib::bubbleshooter::signals {

struct IntroStateCompletedSignal {};

}  // namespace kq::lib::bubbleshooter::signals
