#pragma once
// The legal notice's settings, authored as the asset "LegalNoticeServiceConfiguration" of the
// common configuration bundle: whether the age gate is shown (when not, every player is in the
// older group) and the age from which a player is in the older group.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::legal {

struct LegalNoticeServiceConfiguration : configuration::IAssetConfiguration {
    static constexpr const char* FullName = "KQ.Lib.Legal.LegalNoticeServiceConfiguration";

    bool showCoppa = true;
    std::int32_t coppaAgeGroupsBorder = 13;

    static void Register(registry::ClassRegistry& registry) {
        configuration::RegisterConfiguration<LegalNoticeServiceConfiguration>(registry, FullName);
    }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LegalNoticeServiceConfiguration, showCoppa, coppaAgeGroupsBorder)
QB_JSON_RECORD(LegalNoticeServiceConfiguration, showCoppa, coppaAgeGroupsBorder)

}  // namespace kq::lib::legal
