#pragma once
// The challenge. Stands in for the challenge's class until it is built: it keeps its settings as
// JSON and knows only the two fields that tell an empty configuration.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter::challenges {

struct GlitterFeverConfiguration {
    std::int32_t progressionLevels = 0;
    std::vector<std::int32_t> powersPerLevel;
    bool operator==(const GlitterFeverConfiguration&) const = default;
};
QB_JSON_RECORD(GlitterFeverConfiguration, progressionLevels, powersPerLevel)

class GlitterFeverChallenge final : public kq::lib::schedulables::SchedulableBase {
public:
    // An empty text gives false, and so does JSON that reads as the empty configuration.
    bool ParseConfigurationData(const std::string& data) override;
    const std::optional<kq::lib::serialization::Json>& Config() const { return config_; }

private:
    std::optional<kq::lib::serialization::Json> config_;
};

}  // namespace kq::qb::bubbleshooter::challenges
