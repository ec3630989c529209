#pragma once
// One entry of the backend's player-statistic list, as answers carry it.
#include <cstdint>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::backend {

struct StatisticValue {
    std::string StatisticName;
    int Value = 0;
    std::uint32_t Version = 0;

    bool operator==(const StatisticValue&) const = default;
};
QB_JSON_RECORD(StatisticValue, StatisticName, Value, Version)

}  // namespace kq::lib::backend
