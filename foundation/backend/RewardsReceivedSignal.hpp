#pragma once
// Project bus: rewards the player has just been granted (a chest's or an event's), in grant order.
#include <memory>
#include <vector>

#include "foundation/backend/GachaItem.hpp"

namespace kq::lib::backend {

struct RewardsReceivedSignal {
    std::vector<std::shared_ptr<GachaItem>> RewardsList;
};

}  // namespace kq::lib::backend
