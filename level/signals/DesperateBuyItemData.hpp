#pragma once
// What a continue item gives: extra launcher bubbles, extra seconds, character-power charges. The
// catalogue item's custom data holds it as {"extraBubbles", "extraTime", "grulkPowers"}.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kq::lib::bubbleshooter {

struct DesperateBuyItemData {
    std::int32_t ExtraBubbles = 0;
    float ExtraTime = 0.0f;  // seconds
    std::int32_t GrulkPowers = 0;

    // The rewarded-video continue builds its record this way instead of reading one.
    void SetExtraBubbles(std::int32_t amount) { ExtraBubbles = amount; }
    void SetExtraTime(std::int32_t seconds) { ExtraTime = static_cast<float>(seconds); }

    // The record of a continue item's custom data; none (with a logged error) when it cannot be read.
    static std::optional<DesperateBuyItemData> FromJson(std::string_view customData);
};

}  // namespace kq::lib::bubbleshooter
