#pragma once
#include <map>
#include <string>

#include "foundation/backend/UserDataRecord.hpp"

namespace kq::lib::backend {

// Fired with the player's read-only data (key -> record) of a login answer, the player's
// initialisation or the data migration.
class UserReadOnlyDataReceivedSignal {
public:
    explicit UserReadOnlyDataReceivedSignal(std::map<std::string, UserDataRecord> userReadOnlyData)
        : userReadOnlyData_(std::move(userReadOnlyData)) {}
    const std::map<std::string, UserDataRecord>& UserReadOnlyData() const { return userReadOnlyData_; }
    void SetUserReadOnlyData(std::map<std::string, UserDataRecord> userReadOnlyData) {
        userReadOnlyData_ = std::move(userReadOnlyData);
    }

private:
    std::map<std::string, UserDataRecord> userReadOnlyData_;
};

}  // namespace kq::lib::backend
