#pragma once
// The level screen and its HUD views as classes a template may name.
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::level_ui {

void RegisterLevelScreen(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

}  // namespace kq::qb::level_ui
