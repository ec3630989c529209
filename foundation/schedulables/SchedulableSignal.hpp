#pragma once
#include <memory>

#include "foundation/schedulables/ISchedulable.hpp"

namespace kq::lib::schedulables {

// A time window opened or closed; main and teaser windows are announced alike, with the feature.
class SchedulableSignal {
public:
    const std::shared_ptr<ISchedulable>& Schedulable() const { return schedulable_; }

protected:
    explicit SchedulableSignal(std::shared_ptr<ISchedulable> schedulable) : schedulable_(std::move(schedulable)) {}

private:
    std::shared_ptr<ISchedulable> schedulable_;
};

}  // namespace kq::lib::schedulables
