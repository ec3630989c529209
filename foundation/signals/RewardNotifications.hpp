#pragma once
// Metagame bus: badge notifications of a star reward and of a level reward, shown or withdrawn.
#include "foundation/signals/INotification.hpp"

namespace kq::lib::signals {

struct StarRewardNotification : INotification {};

struct LevelRewardNotification : INotification {};

}  // namespace kq::lib::signals
