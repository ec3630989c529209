#pragma once
// The charge bar's pictures per bubble colour and the icon of each character power.
#include <optional>
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/GrulkPowerType.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

// Sprite asset names of the charge bar for one bubble colour.
class GrulksPowerHudColorSprites {
public:
    lib::rack::BubbleColor color = lib::rack::BubbleColor::None;
    std::string fill;
    std::string additionalFill;
    std::string border;
    std::string bubbleColorIcon;
    std::string grulkPowerFill;
    std::string grulkPowerAdditionalFill;

    lib::rack::BubbleColor Color() const { return color; }
    const std::string& Fill() const { return fill; }
    const std::string& AdditionalFill() const { return additionalFill; }
    const std::string& Border() const { return border; }
    const std::string& BubbleColorIcon() const { return bubbleColorIcon; }
};

QB_JSON_RECORD(GrulksPowerHudColorSprites, color, fill, additionalFill, border, bubbleColorIcon, grulkPowerFill,
               grulkPowerAdditionalFill)

struct GrulksPowerHudIcon {
    grulkpowers::GrulkPowerType grulkPower = grulkpowers::GrulkPowerType::None;
    std::string icon;  // sprite asset name
};

QB_JSON_RECORD(GrulksPowerHudIcon, grulkPower, icon)

class GrulksPowerHudConfiguration {
public:
    std::vector<GrulksPowerHudColorSprites> chargeBarSprites;
    std::vector<GrulksPowerHudIcon> grulkPowerIcons;

    // The first entry of the colour, in array order, or none.
    std::optional<GrulksPowerHudColorSprites> GetSpritesConfig(lib::rack::BubbleColor color) const;
    // The first entry of the power, in array order, or none.
    std::optional<GrulksPowerHudIcon> GetGrulkPowerIcon(grulkpowers::GrulkPowerType power) const;
};

QB_JSON_RECORD(GrulksPowerHudConfiguration, chargeBarSprites, grulkPowerIcons)

}  // namespace kq::qb::bubbleshooter
