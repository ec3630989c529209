#pragma once
// The game's ads interface, as far as the game's own services use it so far: the two events
// around a rewarded video. The ads adapter implements it; a stand-in raises them on demand.
#include "platform/ui/Event.hpp"

namespace kq::lib::ads {

class IAdsService {
public:
    virtual ~IAdsService() = default;
    // Raised when a rewarded video starts showing.
    ui::Event<> OnRewardedVideoShown;
    // Raised when a rewarded video is closed, watched to the end or not.
    ui::Event<> OnRewardedVideoClosed;
};

}  // namespace kq::lib::ads
