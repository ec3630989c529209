/*
 * Announces an opened window; a feature with main and teaser windows can be announced once for
 * each.
 */
#pragma once
#include "foundation/schedulables/SchedulableSignal.hpp"

namespace kq::lib::schedulables {

class SchedulableStartedSignal final : public SchedulableSignal {
public:
    explicit SchedulableStartedSignal(std::shared_ptr<ISchedulable> schedulable)
        : SchedulableSignal(std::move(schedulable)) {}
};

}  // namespace kq::lib::schedulables
