#pragma once
// The aim-preview highlights: one billboard per previewed cell, sorted into five process-wide lists
// by the kind of cell (empty, coloured bubble, anything else) and its role (regular, origin), and
// drawn every frame with the material of its list: a Draw queues the render layer's instanced draws
// of unit quads (one for each list, or one for each billboard without instancing) and records them
// (mesh, material, layer, billboards, one instanced call or one call per billboard).
#include <string>
#include <vector>

#include "level/signals/VfxSignals.hpp"
#include "level/presentation/HighlightVfxConfiguration.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

struct BillboardTransform {
    engine::Vector3 Position{};
    engine::Quaternion Rotation = engine::Quaternion::Identity();
    engine::Vector3 Scale = engine::Vector3::One();
};

struct HighlightDrawCall {
    std::string Mesh;
    std::string Material;
    int Layer = 0;
    std::vector<BillboardTransform> Transforms;  // the billboards this call draws
    bool Instanced = false;
    bool CastShadows = false;
};

class VfxHighlights {
public:
    using Matrices = std::vector<BillboardTransform>;

    // Creates the five lists when missing and empties them.
    static void ClearEntitiesHighlight();
    // Rebuilds the lists from the requests: no entity goes to the empty list whatever its type; a
    // coloured bubble (or a kind derived from it) to bubble regular or origin; any other entity to
    // hazard regular or origin; a request of type None with an entity adds nothing.
    static void Setup(const std::vector<lib::bubbleshooter::signals::VFXDataModel>& data);
    // Draws every non-empty list with its material, in the order empty, bubble regular, bubble
    // origin, hazard regular, hazard origin, on the rack's layer, without shadows.
    static void Draw(const HighlightVfxConfiguration& config);
    // One instanced call when the device supports instancing, else one call per billboard.
    static void Draw(const std::string& mesh, const std::string& material, const Matrices& list);

    static const Matrices& HighlightEmptyMatrices() { return lists().empty; }
    static const Matrices& HighlightBubbleRegularMatrices() { return lists().bubbleRegular; }
    static const Matrices& HighlightBubbleOriginMatrices() { return lists().bubbleOrigin; }
    static const Matrices& HighlightHazardRegularMatrices() { return lists().hazardRegular; }
    static const Matrices& HighlightHazardOriginMatrices() { return lists().hazardOrigin; }

    // The device's instancing support (true unless told otherwise).
    static void SetSupportsInstancing(bool supported) { supportsInstancing() = supported; }
    // The calls of the last Draw(config), in order.
    static const std::vector<HighlightDrawCall>& RecordedDrawCalls() { return drawCalls(); }

private:
    struct Lists {
        Matrices empty, bubbleRegular, bubbleOrigin, hazardRegular, hazardOrigin;
    };
    static Lists& lists();
    static bool& supportsInstancing();
    static std::vector<HighlightDrawCall>& drawCalls();
};

}  // namespace kq::qb::bubbleshooter
