#pragma once
// What the start-up of the bootstrap scene has announced so far. The boot screen is presented a
// frame after the start-up began and may have missed its first statuses, even its completion: it
// applies the last one before following the signals.
#include <optional>
#include <string>

#include "foundation/startup/OrderedInitStatusSignal.hpp"

namespace kq::lib::startup {

class IStartupStatusRecord {
public:
    virtual ~IStartupStatusRecord() = default;
    // The last status of this entry's start-up run; none before the first.
    virtual std::optional<OrderedInitStatusSignal> LastStatus() const = 0;
    // The message of a reset that failed on this entry; none when none failed.
    virtual std::optional<std::string> LastResetFailure() const = 0;
};

}  // namespace kq::lib::startup
