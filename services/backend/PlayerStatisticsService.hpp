#pragma once
// The client's cache of the player's backend statistics, replaced by every statistics list that
// arrives (level results, logins).
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "platform/di/Container.hpp"

namespace kq::services::backend {

namespace lb = kq::lib::backend;

class PlayerStatisticsService final : public lb::IPlayerStatisticsService {
public:
    using Interfaces = di::Interfaces<lb::IPlayerStatisticsService>;

    int GetStatisticValue(lb::PlayerStatistic statistic) const override;
    void UpdateStatistics(const std::optional<std::vector<lb::StatisticValue>>& statistics) override;
    // Sets one cached value (adds it when absent); fires nothing.
    void UpdateStatisticValue(lb::PlayerStatistic statistic, int value) { statistics_[statistic] = value; }

    // The statistic named by the text without regard to case, or none.
    static std::optional<lb::PlayerStatistic> StatisticNamed(std::string_view name);

private:
    std::map<lb::PlayerStatistic, int> statistics_;
};

}  // namespace kq::services::backend
