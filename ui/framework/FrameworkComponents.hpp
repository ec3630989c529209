#pragma once
// Registers the framework widgets that screens place in templates: "UI.TabView" (nameLabel,
// button, activeStateGameObject, inactiveStateGameObject), "UI.TabNavigationController"
// (tabsContainer, contentContainer), "UI.TabNavigationContentController", "UI.ObjectCarousel3D"
// (radius, duration, contentRoot; wired methods "RotateLeft" and "RotateRight") and
// "UI.UI3DObjectRenderer" (layer, renderCamera, container). The asset factories and the tab
// configurations are handed to the widgets by the code that builds the screen.
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::framework {

void RegisterComponents(engine::ComponentRegistry& registry, engine::ComponentMethods& methods);

}  // namespace qb::ui::framework
