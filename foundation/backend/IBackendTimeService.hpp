#pragma once
// The backend's time request, as the game clock uses it. The backend client implements it.
#include <functional>
#include <optional>

#include "foundation/backend/GetTimeResult.hpp"

namespace kq::lib::backend {

class IBackendTimeService {
public:
    using Callback = std::function<void(std::optional<GetTimeResult> result)>;
    virtual ~IBackendTimeService() = default;

    // Sends the time request at once, outside the queue of ordered actions. The callback gets the
    // result, or none after a failure that is not retried. While the gateway is locked nothing is
    // sent and the callback gets none at once.
    virtual void GetTime(Callback callback) = 0;
};

}  // namespace kq::lib::backend
