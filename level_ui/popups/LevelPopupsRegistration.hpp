#pragma once
// The popups that end a level, as classes a template may name.
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::level_ui {

void RegisterLevelPopups(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

}  // namespace kq::qb::level_ui
