#pragma once
// The level screen and its HUD views as classes a template may name.
#include <nlohmann/json.hpp>

#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/TemplateLinks.hpp"

namespace kq::qb::level_ui {

class BaseBubbleshooterCanvasController;

void RegisterLevelScreen(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

// Links the HUD views every level screen's template names (the content group, the power-up
// panel and its active view, the charge bar, the top bar, the pause menu).
void LinkLevelScreenHud(BaseBubbleshooterCanvasController& screen, const nlohmann::json& fields, const engine::TemplateRefs& refs);

}  // namespace kq::qb::level_ui
