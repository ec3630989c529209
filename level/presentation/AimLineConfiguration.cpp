/*
 * Looks up how an aim line is drawn in the authored settings. The width and material methods go
 * through GetSetup, so a type without an entry logs an error on each call and yields a zero width
 * or an empty name. Colours take another path, from entity to colour component to list index, with
 * one fallback colour.
 */
#include "level/presentation/AimLineConfiguration.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

const AimLineSetup* AimLineConfiguration::GetSetup(AimLineType type) const {
    // The result points into the setup vector, so it holds only until that vector is changed.
    for (const auto& entry : setup)
        if (entry.aimeLineType == type) return &entry;
    engine::Log::Error(lib::Format(NoSetupError, type));
    return nullptr;
}

float AimLineConfiguration::GetLineSegmentWidth(AimLineType type) const {
    const auto* entry = GetSetup(type);
    return entry ? entry->width : 0.0f;
}

float AimLineConfiguration::GetLineSegmentWidth(AimLineType type, float normalizedPosition) const {
    const auto* entry = GetSetup(type);
    if (!entry) return 0.0f;
    // A width of 0.4 with a curve value of 0.5 gives 0.2.
    return entry->useWidthOverLength ? entry->width * entry->widthOverLength.Evaluate(normalizedPosition)
                                     : entry->width;
}

std::string AimLineConfiguration::GetLineSegmentMaterial(AimLineType type) const {
    const auto* entry = GetSetup(type);
    return entry ? entry->segmentMaterial : std::string{};
}

std::string AimLineConfiguration::GetTrailMaterial(AimLineType type) const {
    const auto* entry = GetSetup(type);
    return entry ? entry->trailMaterial : std::string{};
}

engine::Color AimLineConfiguration::GetColor(lib::rack::BubbleColor color) const {
    // The signed type lets a negative value fail the range check instead of wrapping to a huge
    // index. With three colours, 2 is the last value that finds one.
    const auto value = static_cast<std::int64_t>(color);
    if (value >= 0 && value < static_cast<std::int64_t>(bubbleAimLineColors.size()))
        return bubbleAimLineColors[static_cast<std::size_t>(value)];
    return nonBubbleAimLineColor;
}

engine::Color AimLineConfiguration::GetColor(const lib::rack::HexCellEntityPtr& entity) const {
    const auto component = entity ? entity->GetComponent<lib::rack::components::BubbleColorComponent>() : nullptr;
    return component ? GetColor(component->Color) : nonBubbleAimLineColor;
}

}  // namespace kq::qb::bubbleshooter
