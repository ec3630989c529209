#pragma once
// Hides the tutorial's background shade (the shade state that showed it dismisses it).

namespace kq::lib::signals {

class FTUEBackgroundHideSignal {};

}  // namespace kq::lib::signals
