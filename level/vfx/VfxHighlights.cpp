/*
 * Sorts highlight requests into static lists and turns each list into draw calls. Setup replaces
 * the contents of the lists, and Draw only reads them, so one Setup can serve many frames until
 * the next Setup or clear. The lists, the instancing flag and the call record are shared by the
 * whole process, with no locking.
 */
#include "level/vfx/VfxHighlights.hpp"

#include "board/components/tags/ColoredBubbleTag.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace kq::qb::bubbleshooter {

using lib::bubbleshooter::signals::VFXDataModel;
using lib::bubbleshooter::signals::VFXType;

VfxHighlights::Lists& VfxHighlights::lists() {
    // Built on first use, so it is ready even when called during static initialisation elsewhere.
    static Lists instance;
    return instance;
}

bool& VfxHighlights::supportsInstancing() {
    static bool supported = true;
    return supported;
}

std::vector<HighlightDrawCall>& VfxHighlights::drawCalls() {
    static std::vector<HighlightDrawCall> calls;
    return calls;
}

void VfxHighlights::ClearEntitiesHighlight() {
    Lists& l = lists();
    // The lists are named one by one, so a new list must be added here too or its billboards would
    // pile up from one Setup to the next.
    for (Matrices* list : {&l.empty, &l.bubbleRegular, &l.bubbleOrigin, &l.hazardRegular, &l.hazardOrigin}) {
        list->clear();
    }
}

void VfxHighlights::Setup(const std::vector<VFXDataModel>& data) {
    ClearEntitiesHighlight();
    Lists& l = lists();
    for (const VFXDataModel& request : data) {
        const BillboardTransform billboard{request.Position};
        // Tested before the type, because an empty cell is shown even when its type is None.
        if (!request.Entity) {
            l.empty.push_back(billboard);
            continue;
        }
        if (request.VfxType == VFXType::None) continue;
        // Every type other than Origin that gets this far counts as regular.
        const bool origin = request.VfxType == VFXType::Origin;
        // Casting a null tag gives null, so an entity without a tag component ends up in the
        // hazard lists.
        const bool bubble = std::dynamic_pointer_cast<lib::rack::components::tags::ColoredBubbleTag>(
                                request.Entity->GetTagComponent()) != nullptr;
        Matrices& list = bubble ? (origin ? l.bubbleOrigin : l.bubbleRegular)
                                : (origin ? l.hazardOrigin : l.hazardRegular);
        list.push_back(billboard);
    }
}

void VfxHighlights::Draw(const HighlightVfxConfiguration& config) {
    // The record is cleared here and not in the overload below, which appends; clearing there
    // would leave only the last list's calls.
    drawCalls().clear();
    const Lists& l = lists();
    // Pointers avoid copying the lists and names; they refer to static storage and to config,
    // which both outlast this call.
    const std::pair<const Matrices*, const std::string*> order[] = {
        {&l.empty, &config.HightlightEmptyMaterial()},
        {&l.bubbleRegular, &config.HightlightBubbleRegularMaterial()},
        {&l.bubbleOrigin, &config.HightlightBubbleOriginMaterial()},
        {&l.hazardRegular, &config.HightlightHazardRegularMaterial()},
        {&l.hazardOrigin, &config.HightlightHazardOriginMaterial()},
    };
    for (const auto& [list, material] : order) {
        if (!list->empty()) Draw(config.BillboardMesh(), *material, *list);
    }
}

void VfxHighlights::Draw(const std::string& mesh, const std::string& material, const Matrices& list) {
    using Layers = lib::utils::LayerUtils::Layers;
    const int layer = lib::utils::LayerUtils::IndexOf(Layers::BubbleInRack);
    // The billboards are drawn as unit quads through the named material; a material that cannot be
    // loaded is logged once by the library, and its list is recorded but not drawn.
    const render::MaterialHandle drawMaterial = render::TextureLibrary::FindMaterial(material);
    const auto instance = [](const BillboardTransform& billboard) {
        return render::InstanceTransform{billboard.Position, billboard.Rotation, billboard.Scale};
    };
    if (supportsInstancing()) {
        // Recorded before the material check, so the record shows the intended calls even when
        // nothing can be drawn.
        drawCalls().push_back({mesh, material, layer, list, true, false});
        if (drawMaterial == nullptr) return;
        std::vector<render::InstanceTransform> instances;
        instances.reserve(list.size());
        for (const BillboardTransform& billboard : list) instances.push_back(instance(billboard));
        render::Graphics::DrawMeshInstanced(render::Mesh::Quad(), drawMaterial, std::move(instances), layer);
        return;
    }
    // Seven billboards make seven calls of one transform each here, against one call with seven
    // transforms above.
    for (const BillboardTransform& billboard : list) {
        drawCalls().push_back({mesh, material, layer, {billboard}, false, false});
        if (drawMaterial != nullptr) render::Graphics::DrawMeshInstanced(render::Mesh::Quad(), drawMaterial, {instance(billboard)}, layer);
    }
}

}  // namespace kq::qb::bubbleshooter
