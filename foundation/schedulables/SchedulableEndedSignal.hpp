/*
 * Announces a closed window and shares ownership of the feature, which outlives its removal from
 * the schedule.
 */
#pragma once
#include "foundation/schedulables/SchedulableSignal.hpp"

namespace kq::lib::schedulables {

class SchedulableEndedSignal final : public SchedulableSignal {
public:
    explicit SchedulableEndedSignal(std::shared_ptr<ISchedulable> schedulable)
        : SchedulableSignal(std::move(schedulable)) {}
};

}  // namespace kq::lib::schedulables
