#pragma once
#include <optional>
#include <vector>

#include "foundation/backend/StatisticValue.hpp"

namespace kq::lib::backend {

// Fired with the backend's statistic list of a login answer or of the data migration; the list
// may be absent.
class PlayerStatisticsReceivedSignal {
public:
    explicit PlayerStatisticsReceivedSignal(std::optional<std::vector<StatisticValue>> statistics)
        : statistics_(std::move(statistics)) {}
    const std::optional<std::vector<StatisticValue>>& PlayerStatistics() const { return statistics_; }

private:
    std::optional<std::vector<StatisticValue>> statistics_;
};

}  // namespace kq::lib::backend
