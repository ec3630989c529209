#pragma once
namespace kq::lib::bubbleshooter::signals {

// The celebration showed the level-complete label.
struct LevelCompleteLabelStateEnteredSignal {};

}  // namespace kq::lib::bubbleshooter::signals
