#pragma once
// Fired on the runner's level bus when the watched level file was saved with a good level.
namespace kq::qb::level_ui {

struct BubbleShooterStandaloneLevelDataChanged {};

}  // namespace kq::qb::level_ui
