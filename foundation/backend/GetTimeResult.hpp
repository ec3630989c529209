#pragma once
#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::backend {

// The answer of the backend's time request.
struct GetTimeResult {
    timeprovider::UtcTime Time{};  // the backend's current UTC time
};

}  // namespace kq::lib::backend
