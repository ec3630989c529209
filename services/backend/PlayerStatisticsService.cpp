#include "services/backend/PlayerStatisticsService.hpp"

#include <algorithm>
#include <cctype>

#include "platform/engine/EnumNames.hpp"

namespace kq::services::backend {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

std::optional<lb::PlayerStatistic> PlayerStatisticsService::StatisticNamed(std::string_view name) {
    for (const auto statistic : engine::EnumNames<lb::PlayerStatistic>::Values()) {
        if (SameIgnoringCase(engine::EnumNames<lb::PlayerStatistic>::Name(statistic), name)) return statistic;
    }
    return std::nullopt;
}

int PlayerStatisticsService::GetStatisticValue(lb::PlayerStatistic statistic) const {
    const auto it = statistics_.find(statistic);
    return it == statistics_.end() ? 0 : it->second;
}

void PlayerStatisticsService::UpdateStatistics(const std::optional<std::vector<lb::StatisticValue>>& statistics) {
    statistics_.clear();
    if (!statistics) return;
    for (const auto& entry : *statistics) {
        if (const auto statistic = StatisticNamed(entry.StatisticName)) statistics_[*statistic] = entry.Value;
    }
}

}  // namespace kq::services::backend
