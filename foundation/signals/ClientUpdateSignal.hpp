#pragma once
// The backend says this client must (or may) be upgraded.
#include "platform/engine/EnumNames.hpp"

namespace kq::lib::signals {

enum class ClientUpdateType { None = 0, Mandatory = 1, Optional = 2 };
QB_ENUM_NAMES(ClientUpdateType, None, Mandatory, Optional)

class ClientUpdateSignal {
public:
    ClientUpdateSignal() : clientUpdateType_(ClientUpdateType::Mandatory) {}
    explicit ClientUpdateSignal(ClientUpdateType clientUpdateType) : clientUpdateType_(clientUpdateType) {}

    ClientUpdateType clientUpdateType() const { return clientUpdateType_; }

private:
    ClientUpdateType clientUpdateType_;
};

}  // namespace kq::lib::signals
