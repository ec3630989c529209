/*
 * Spreads the triggered entity's colour to coloured entities within its recolour radius and
 * reports those that changed.
 */
#include "board/systems/RecolorEntitiesSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/RecolorComponent.hpp"

namespace kq::lib::rack::systems {

using components::BubbleColorComponent;

void RecolorEntitiesSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    const auto recolor = triggeredEntity->GetComponent<components::RecolorComponent>();
    const auto color = triggeredEntity->GetComponent<BubbleColorComponent>();
    // None and Random give no colour to spread.
    if (!recolor || !color || static_cast<int>(color->Color) <= 0) return;
    ResolvedEntities recoloured;
    for (const HexCellEntityPtr& entity :
         gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), recolor->Radius)) {
        const auto entityColor = entity->GetComponent<BubbleColorComponent>();
        // Entities already in the target colour are skipped, so the report lists real changes
        // only; this also drops the triggered entity itself should the radius query return it.
        if (!entityColor || entityColor->Color == color->Color) continue;
        entityColor->Color = color->Color;
        recoloured.push_back(entity);
    }
    // When nothing changed, no report is raised.
    if (!recoloured.empty()) ReportResolution(recoloured);
}

}  // namespace kq::lib::rack::systems
