#pragma once
// How the aim line looks: per line type its materials and widths, the drawn length, the gap at the
// launcher, the fade over the length, the templates of the line and of a point, and the colours.
#include <string>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/curves/AnimationCurve.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/presentation/AimLineType.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

struct AimLineSetup {
    AimLineType aimeLineType = AimLineType::None;
    std::string segmentMaterial;  // material asset name
    std::string trailMaterial;    // material asset name; empty: no trail
    float width = 0.0f;
    bool useWidthOverLength = false;
    lib::curves::AnimationCurve widthOverLength;  // over the line's normalised length

    AimLineType AimeLineType() const { return aimeLineType; }
    const std::string& SegmentMaterial() const { return segmentMaterial; }
    const std::string& TrailMaterial() const { return trailMaterial; }
    float Width() const { return width; }
    bool UseWidthOverLength() const { return useWidthOverLength; }
    const lib::curves::AnimationCurve& WidthOverLength() const { return widthOverLength; }
};
QB_JSON_RECORD(AimLineSetup, aimeLineType, segmentMaterial, trailMaterial, width, useWidthOverLength, widthOverLength)

class AimLineConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    static constexpr const char* NoSetupError = "no setup for given type {0}";

    std::vector<AimLineSetup> setup;
    float aimLineNormalLength = 15.0f;           // world units drawn at most
    float firstSegmentOffsetFromCenter = 0.0f;   // gap between the launcher's centre and the line
    lib::curves::AnimationCurve aimLineOpacityOverLength;
    std::string aimLinePrefab;                   // template of the line
    std::string aimLinePointPrefab;              // template of one point
    engine::Color nonBubbleAimLineColor = engine::Color::White();
    std::vector<engine::Color> bubbleAimLineColors;  // indexed by BubbleColor value

    const std::vector<AimLineSetup>& Setup() const { return setup; }
    float AimLineNormalLength() const { return aimLineNormalLength; }
    float FirstSegmentOffsetFromCenter() const { return firstSegmentOffsetFromCenter; }
    const lib::curves::AnimationCurve& AimLineOpacityOverLength() const { return aimLineOpacityOverLength; }
    const std::string& AimLinePrefab() const { return aimLinePrefab; }
    const std::string& AimLinePointPrefab() const { return aimLinePointPrefab; }
    engine::Color NonBubbleAimLineColor() const { return nonBubbleAimLineColor; }
    const std::vector<engine::Color>& BubbleAimLineColors() const { return bubbleAimLineColors; }

    // The first setup of the type; null, with the error "no setup for given type {0}" logged, when
    // there is none.
    const AimLineSetup* GetSetup(AimLineType type) const;
    // The setup's width (0 without a setup).
    float GetLineSegmentWidth(AimLineType type) const;
    // The width times widthOverLength at the position when the setup uses it, else the width.
    float GetLineSegmentWidth(AimLineType type, float normalizedPosition) const;
    // The setup's materials (empty without a setup).
    std::string GetLineSegmentMaterial(AimLineType type) const;
    std::string GetTrailMaterial(AimLineType type) const;
    // The colour at the colour's value when 0 <= value < the number of colours, else the
    // non-bubble colour.
    engine::Color GetColor(lib::rack::BubbleColor color) const;
    // The colour of the entity's colour component; the non-bubble colour without an entity or a
    // colour component (power-ups).
    engine::Color GetColor(const lib::rack::HexCellEntityPtr& entity) const;
};
QB_JSON_RECORD(AimLineConfiguration, setup, aimLineNormalLength, firstSegmentOffsetFromCenter, aimLineOpacityOverLength,
               aimLinePrefab, aimLinePointPrefab, nonBubbleAimLineColor, bubbleAimLineColors)

}  // namespace kq::qb::bubbleshooter
