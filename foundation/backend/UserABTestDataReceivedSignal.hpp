#pragma once
#include "foundation/backend/UserABTestData.hpp"

namespace kq::lib::backend {

// Fired each time the backend answers with the player's A/B-test data.
class UserABTestDataReceivedSignal {
public:
    explicit UserABTestDataReceivedSignal(UserABTestData data) : data_(std::move(data)) {}
    const UserABTestData& Data() const { return data_; }

private:
    UserABTestData data_;
};

}  // namespace kq::lib::backend
