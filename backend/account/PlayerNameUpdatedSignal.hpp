#pragma once
// Fired when the server accepted a new display name for the player.
#include <string>
#include <utility>

namespace kq::qb::account {

class PlayerNameUpdatedSignal {
public:
    explicit PlayerNameUpdatedSignal(std::string playerName) : playerName_(std::move(playerName)) {}
    const std::string& PlayerName() const { return playerName_; }

private:
    std::string playerName_;
};

}  // namespace kq::qb::account
