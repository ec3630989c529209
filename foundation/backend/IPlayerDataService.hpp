#pragma once
// The local copy of the player's backend data, as far as other services write it.
#include <string>

namespace kq::lib::backend {

class IPlayerDataService {
public:
    virtual ~IPlayerDataService() = default;
    // Sets the local copy of one player-data value (the server keeps its own).
    virtual void UpdateValue(const std::string& key, const std::string& value) = 0;
};

}  // namespace kq::lib::backend
