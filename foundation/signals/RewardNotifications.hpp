#pragma once
// Metagame bus: badge notifications of a star reward and of a level reward, shown or withdrawn.
#include <string>

namespace kq::lib::signals {

struct StarRewardNotification {
    std::string Id;
    bool ToRemove = false;
};

struct LevelRewardNotification {
    std::string Id;
    bool ToRemove = false;
};

}  // namespace kq::lib::signals
