#pragma once
#include <map>
#include <string>

#include "foundation/backend/UserDataRecord.hpp"

namespace kq::lib::backend {

// Fired with the player's data (key -> record) of a login answer or of the player's initialisation.
class UserDataReceivedSignal {
public:
    explicit UserDataReceivedSignal(std::map<std::string, UserDataRecord> userData) : userData_(std::move(userData)) {}
    const std::map<std::string, UserDataRecord>& UserData() const { return userData_; }
    void SetUserData(std::map<std::string, UserDataRecord> userData) { userData_ = std::move(userData); }

private:
    std::map<std::string, UserDataRecord> userData_;
};

}  // namespace kq::lib::backend
