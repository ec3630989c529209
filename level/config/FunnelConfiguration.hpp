#pragma once
// The standard funnel's id from configuration: the plain FunnelsConfiguration (remote overrides
// apply) and, outside store builds, the developer's choice per funnel type.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::level {

class FunnelsConfiguration {
public:
    std::string standardId;
    const std::string& StandardId() const { return standardId; }
};
QB_JSON_RECORD(FunnelsConfiguration, standardId)

enum class FunnelType : std::int32_t { None = 0, Standard = 1, Event = 2 };
QB_ENUM_NAMES(FunnelType, None, Standard, Event)

class FunnelTypeIdPair {
public:
    FunnelType funnelType = FunnelType::None;
    std::string funnelId;
};
QB_JSON_RECORD(FunnelTypeIdPair, funnelType, funnelId)

class FunnelConfiguration {
public:
    std::vector<FunnelTypeIdPair> funnels;

    // The id of the first pair of that type, or nothing.
    std::optional<std::string> GetFunnelId(FunnelType funnelType) const {
        for (const FunnelTypeIdPair& pair : funnels) {
            if (pair.funnelType == funnelType) return pair.funnelId;
        }
        return std::nullopt;
    }
};
QB_JSON_RECORD(FunnelConfiguration, funnels)

}  // namespace kq::qb::level
