#pragma once
// The level runner's screens and views as classes a template may name: its level screen, its end
// screen, the automated-play progress view and the debug panel.
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::level_ui {

void RegisterStandaloneScreens(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

}  // namespace kq::qb::level_ui
