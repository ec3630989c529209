#pragma once
// A schedule: the time windows of one kind of feature. Plain configuration classes: schedules
// arrive only as remote title data.
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/schedulables/Schedulable.hpp"

namespace kq::lib::schedulables {

class SchedulablesConfiguration : public configuration::IConfiguration {
public:
    std::vector<Schedulable> schedule;
    const std::vector<Schedulable>& Schedule() const { return schedule; }

protected:
    SchedulablesConfiguration() = default;
};

class ChallengesConfiguration final : public SchedulablesConfiguration {};
class CollectionEventsSchedule final : public SchedulablesConfiguration {};
class ScheduledShopOffersSchedule final : public SchedulablesConfiguration {};

}  // namespace kq::lib::schedulables
