#pragma once
// How the aim-preview highlights are drawn: one billboard mesh and a material per kind of cell
// (empty, bubble, hazard) and role (regular, origin). The field names keep their authored spelling
// ("hightlight..."), which the asset data uses. Meshes and materials are asset names.
#include <string>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class HighlightVfxConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    std::string billboardMesh;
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

    // Registers the class under "KQ.QB.BubbleShooter.HighlightVfxConfiguration".
    static void Register(lib::registry::ClassRegistry& registry);
};
QB_JSON_RECORD(HighlightVfxConfiguration, billboardMesh, hightlightEmptyMaterial, hightlightBubbleRegularMaterial,
               hightlightBubbleOriginMaterial, hightlightHazardRegularMaterial, hightlightHazardOriginMaterial)

}  // namespace kq::qb::bubbleshooter
