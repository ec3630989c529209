#pragma once
#include "foundation/backend/PlayerProfileModel.hpp"

namespace kq::lib::backend {

// Fired with the player's backend profile of a login answer.
class PlayerProfileReceivedSignal {
public:
    explicit PlayerProfileReceivedSignal(PlayerProfileModel profile) : profile_(std::move(profile)) {}
    const PlayerProfileModel& PlayerProfile() const { return profile_; }

private:
    PlayerProfileModel profile_;
};

}  // namespace kq::lib::backend
