#pragma once
// One entry of the backend's player-statistic list, as answers carry it.
#include <cstdint>
#include <string>

namespace kq::lib::backend {

struct StatisticValue {
    std::string StatisticName;
    int Value = 0;
    std::uint32_t Version = 0;

    bool operator==(const StatisticValue&) const = default;
};

}  // namespace kq::lib::backend
