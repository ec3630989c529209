#pragma once
#include "foundation/timeprovider/UtcTime.hpp"

namespace kq::lib::timeprovider {

// The game clock as its readers see it.
class IServerClock {
public:
    virtual ~IServerClock() = default;
    virtual UtcTime ServerTimeUtc() const = 0;
};

}  // namespace kq::lib::timeprovider
