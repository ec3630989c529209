#pragma once
// The client's cache of the backend's player statistics.
#include <optional>
#include <vector>

#include "foundation/backend/PlayerStatistic.hpp"
#include "foundation/backend/StatisticValue.hpp"

namespace kq::lib::backend {

class IPlayerStatisticsService {
public:
    virtual ~IPlayerStatisticsService() = default;
    // The cached value, 0 when absent.
    virtual int GetStatisticValue(PlayerStatistic statistic) const = 0;
    // Empties the cache, then stores every entry whose name is a PlayerStatistic name (without
    // regard to case; a later entry of a name wins). No list leaves the cache empty.
    virtual void UpdateStatistics(const std::optional<std::vector<StatisticValue>>& statistics) = 0;
};

}  // namespace kq::lib::backend
