/*
 * Keeps the player's statistics in a map from enumeration value to number, filled from lists that
 * name each statistic by text. The constructor subscribes to the received signal, whose handler
 * passes its list to UpdateStatistics, and the getters read the map without changing it. The
 * signal bus must outlive the service, because the destructor still asks it whether it has ended.
 */
#include "backend/inventory/PlayerStatisticsService.hpp"

#include <algorithm>
#include <cctype>

#include "platform/engine/EnumNames.hpp"

namespace kq::qb::playfab {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // cast is needed since std::tolower is undefined for negative char values.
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

PlayerStatisticsService::PlayerStatisticsService(di::SignalBus& signalBus) : signalBus_(signalBus) {
    signalBus_.Subscribe<lb::PlayerStatisticsReceivedSignal>(this, &PlayerStatisticsService::OnPlayerStatisticsReceived);
}

PlayerStatisticsService::~PlayerStatisticsService() {
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<lb::PlayerStatisticsReceivedSignal>(this,
                                                                      &PlayerStatisticsService::OnPlayerStatisticsReceived);
    }
}

void PlayerStatisticsService::OnPlayerStatisticsReceived(const lb::PlayerStatisticsReceivedSignal& signal) {
    UpdateStatistics(signal.PlayerStatistics());
}

std::chrono::system_clock::time_point PlayerStatisticsService::GetStatisticDate(lb::PlayerStatistic statistic) const {
    return std::chrono::system_clock::time_point(std::chrono::seconds(GetStatisticValue(statistic)));
}

// An absent statistic and one stored as 0 both read 0, so callers can't tell them apart.
int PlayerStatisticsService::GetStatisticValue(lb::PlayerStatistic statistic) const {
    const auto it = statistics_.find(statistic);
    return it == statistics_.end() ? 0 : it->second;
}

// Replaces the whole cache: statistics missing from the new list fall back to 0, and no list at
// all leaves the cache empty. Names the enumeration lacks are skipped silently. When a name comes
// twice, as 3 and then 7, the later 7 stays.
void PlayerStatisticsService::UpdateStatistics(const std::optional<std::vector<lb::StatisticValue>>& statistics) {
    statistics_.clear();
    if (!statistics) return;
    for (const auto& entry : *statistics) {
        if (const auto statistic = StatisticNamed(entry.StatisticName)) statistics_[*statistic] = entry.Value;
    }
}

}  // namespace kq::qb::playfab
