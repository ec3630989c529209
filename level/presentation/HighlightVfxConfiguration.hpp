#pragma once
// How the aim preview's highlighted cells are drawn: the billboard mesh and the materials of empty
// cells, bubbles and hazards (regular and at the origin of the preview). The names keep the
// data's spelling "hightlight".
#include <string>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class HighlightVfxConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    std::string billboardMesh;  // asset names
    std::string hightlightEmptyMaterial;
    std::string hightlightBubbleRegularMaterial;
    std::string hightlightBubbleOriginMaterial;
    std::string hightlightHazardRegularMaterial;
    std::string hightlightHazardOriginMaterial;

    const std::string& BillboardMesh() const { return billboardMesh; }
    const std::string& HightlightEmptyMaterial() const { return hightlightEmptyMaterial; }
    const std::string& HightlightBubbleRegularMaterial() const { return hightlightBubbleRegularMaterial; }
    const std::string& HightlightBubbleOriginMaterial() const { return hightlightBubbleOriginMaterial; }
    const std::string& HightlightHazardRegularMaterial() const { return hightlightHazardRegularMaterial; }
    const std::string& HightlightHazardOriginMaterial() const { return hightlightHazardOriginMaterial; }
};
QB_JSON_RECORD(HighlightVfxConfiguration, billboardMesh, hightlightEmptyMaterial, hightlightBubbleRegularMaterial,
               hightlightBubbleOriginMaterial, hightlightHazardRegularMaterial, hightlightHazardOriginMaterial)

}  // namespace kq::qb::bubbleshooter
