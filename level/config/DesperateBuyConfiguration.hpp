#pragma once
// The continue offer shown when a level is about to be lost: which catalogue item each further
// continue of the level offers, and what a rewarded video grants.
#include <optional>
#include <string>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter {

// Kind of continue item.
enum class DesperateBuyType { None = 0, ExtraBubbles = 1, TimeExtender = 2 };
QB_ENUM_NAMES(DesperateBuyType, None, ExtraBubbles, TimeExtender)

class DesperateBuyConfiguration {
public:
    std::string grulkPowerPrefab;  // a character-power item of the offer (template asset name)
    std::string powerUpPrefab;     // a power-up item of the offer (template asset name)
    // Comma-separated catalogue item ids; the lists are built from them after reading.
    std::optional<std::vector<std::string>> extraBubblesItemsList;
    std::string extraBubblesItems;
    std::optional<std::vector<std::string>> timeExtenderItemsList;
    std::string timeExtenderItems;
    int extraBubblesAmountForWatchingAd = 0;
    int extraTimeAmountForWatchingAd = 0;  // seconds

    const std::string& GrulkPowerPrefab() const { return grulkPowerPrefab; }
    const std::string& PowerUpPrefab() const { return powerUpPrefab; }
    int ExtraBubblesAmountForWatchingAd() const { return extraBubblesAmountForWatchingAd; }
    int ExtraTimeAmountForWatchingAd() const { return extraTimeAmountForWatchingAd; }

    // Splits each item text that is not blank at every comma, without trimming.
    void OnAfterDeserialize();
    // The item the next continue offers: the used-th of the type's list, the last one once the
    // list is used up; none (with a warning) for an empty list or another type.
    std::optional<std::string> GetItemId(DesperateBuyType type, int desperateBuyUsedOnLevel) const;

    // Reads the record's JSON and builds the lists; a record that cannot be read gives none.
    static std::optional<DesperateBuyConfiguration> FromJson(std::string_view text);
};

QB_JSON_RECORD(DesperateBuyConfiguration, grulkPowerPrefab, powerUpPrefab, extraBubblesItems, timeExtenderItems,
               extraBubblesAmountForWatchingAd, extraTimeAmountForWatchingAd)

}  // namespace kq::qb::bubbleshooter
