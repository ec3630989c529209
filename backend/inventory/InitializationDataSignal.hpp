#pragma once
// Project bus: the player's initialisation data from the server (seconds to the daily bonus).
#include "backend/protocol/BackendConfigurations.hpp"

namespace kq::qb::playfab {

class InitializationDataSignal {
public:
    explicit InitializationDataSignal(InitializationDataConfiguration initializationData)
        : initializationData_(std::move(initializationData)) {}
    const InitializationDataConfiguration& InitializationData() const { return initializationData_; }

private:
    InitializationDataConfiguration initializationData_;
};

}  // namespace kq::qb::playfab
