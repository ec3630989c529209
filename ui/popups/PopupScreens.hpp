#pragma once
// Registers the system popups under their full class names, with their injection, so that the
// storyboards can make them.
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::popups {

void RegisterPopupScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors);

}  // namespace qb::ui::popups
