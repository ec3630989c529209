#pragma once
// Registers the metagame shell's screens and panels under their full class names, with their
// injection, so that storyboards and the main screen's strip can make them.
#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::metagame {

void RegisterMetagameScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors);

}  // namespace qb::ui::metagame
