#pragma once
// The first-time tutorial's settings: the level from which events unlock and the tutorial steps
// switched off (title data may override the authored "[]" by this class's full name). Authored
// as the asset "FTUEConfiguration" of the common configuration bundle.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace qb::ui::popups {

// The tutorial steps the start-up's popups belong to.
struct FtueStepId {
    static constexpr const char* AgeGate = "ftue_agegate_01";
    static constexpr const char* LegalNotice = "ftue_agegate_02";
};

struct FTUEConfiguration : kq::lib::configuration::IAssetConfiguration {
    static constexpr const char* FullName = "KQ.QB.UI.FTUEConfiguration";

    int eventsUnlockLevel = 14;
    std::vector<std::string> disabledTutorialSteps;

    bool IsTutorialStepEnabled(const std::string& stepId) const {
        for (const auto& disabled : disabledTutorialSteps)
            if (disabled == stepId) return false;
        return true;
    }

    static void Register(kq::lib::registry::ClassRegistry& registry) {
        kq::lib::configuration::RegisterConfiguration<FTUEConfiguration>(registry, FullName);
    }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(FTUEConfiguration, eventsUnlockLevel, disabledTutorialSteps)
QB_JSON_RECORD(FTUEConfiguration, eventsUnlockLevel, disabledTutorialSteps)

}  // namespace qb::ui::popups
