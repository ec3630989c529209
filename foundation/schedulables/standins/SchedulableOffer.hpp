#pragma once
// A scheduled shop offer. Stands in for the shop's class until the shop is built: it keeps its
// offer settings as JSON.
#include <optional>
#include <string>

#include "foundation/schedulables/ISchedulable.hpp"
#include "foundation/serialization/JsonCodec.hpp"

namespace kq::lib::shop::schedulables {

class SchedulableOffer final : public kq::lib::schedulables::SchedulableBase {
public:
    // A non-empty text replaces Config; an empty one keeps it. True while a Config is held.
    bool ParseConfigurationData(const std::string& data) override;
    const std::optional<serialization::Json>& Config() const { return config_; }

private:
    std::optional<serialization::Json> config_;
};

}  // namespace kq::lib::shop::schedulables
