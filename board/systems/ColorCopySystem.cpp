/*
 * Passes the triggered entity's colour to adjacent copiers and reports those that changed.
 */
#include "board/systems/ColorCopySystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/ColorCopyComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::BubbleColorComponent;
using components::ColorCopyComponent;

void ColorCopySystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    auto copiers = reportLists_.Borrow();
    const auto color = triggeredEntity->GetComponent<BubbleColorComponent>();
    // Without a colour, or once resolved, the entity gives nothing away, but control still reaches
    // the report below.
    if (color && !triggeredEntity->HasComponent<components::RackResolutionComponent>()) {
        for (const HexCellEntityPtr& entity :
             gridManager_.GetNeighboursWithinRadius(triggeredEntity->OffsetPosition(), TRIGGER_CHECK_RADIUS)) {
            const auto copierColor = entity->GetComponent<BubbleColorComponent>();
            // Both components are needed; a copier without a colour component is skipped before
            // the removal and so stays a copier.
            if (!copierColor || !entity->HasComponent<ColorCopyComponent>()) continue;
            entity->RemoveComponent<ColorCopyComponent>();  // a copier copies once
            // Written through the component pointer, so the entity's own colour changes in place.
            copierColor->Color = color->Color;
            copiers->push_back(entity);
        }
    }
    ReportResolution(*copiers);  // also when empty
}

}  // namespace kq::lib::rack::systems
