#pragma once
// The client's cache of the player's backend statistics, replaced by every statistics list that
// arrives (PlayerStatisticsReceivedSignal of logins and the migration, level results).
#include <chrono>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::playfab {

namespace lb = kq::lib::backend;

class PlayerStatisticsService final : public lb::IPlayerStatisticsService {
public:
    using Interfaces = di::Interfaces<lb::IPlayerStatisticsService>;
    using Inject = di::Deps<di::SignalBus&>;

    // Subscribes to PlayerStatisticsReceivedSignal until it ends.
    explicit PlayerStatisticsService(di::SignalBus& signalBus);
    ~PlayerStatisticsService() override;
    PlayerStatisticsService(const PlayerStatisticsService&) = delete;
    PlayerStatisticsService& operator=(const PlayerStatisticsService&) = delete;

    int GetStatisticValue(lb::PlayerStatistic statistic) const override;
    // The cached value read as Unix seconds, as a UTC time (0 or absent: 1970-01-01 00:00:00).
    std::chrono::system_clock::time_point GetStatisticDate(lb::PlayerStatistic statistic) const;
    void UpdateStatistics(const std::optional<std::vector<lb::StatisticValue>>& statistics) override;
    // Sets one cached value (adds it when absent); fires nothing.
    void UpdateStatisticValue(lb::PlayerStatistic statistic, int value) { statistics_[statistic] = value; }

    // The statistic named by the text without regard to case, or none.
    static std::optional<lb::PlayerStatistic> StatisticNamed(std::string_view name);

private:
    void OnPlayerStatisticsReceived(const lb::PlayerStatisticsReceivedSignal& signal);

    std::map<lb::PlayerStatistic, int> statistics_;
    di::SignalBus& signalBus_;
};

}  // namespace kq::qb::playfab
