#pragma once
// Registers the framework widgets that screens place in templates: "UI.TabView" (nameLabel,
// button, activeStateGameObject, inactiveStateGameObject), "UI.TabNavigationController"
// (tabsContainer, contentContainer), "UI.TabNavigationContentController", "UI.ObjectCarousel3D"
// (radius, duration, contentRoot; wired methods "RotateLeft" and "RotateRight") and
// "UI.UI3DObjectRenderer" (layer, renderCamera, container), with the click guard. The asset factories and the tab
// configurations are handed to the widgets by the code that builds the screen. And the screens'
// animation parts: "UI.CanvasControllerTransitionData" (contentCanvasGroup, backgroundCanvasGroup,
// contentTransform, backgroundTransform, backgroundImage), "UI.CanvasBackground",
// "UI.CaptureCamera", "UI.CanvasControllerCameraMonitor", "UI.SimpleTransition",
// "UI.DoBlendableFade" (wired "Do"), "UI.FastForward", "UI.TweenTimeline" and "UI.ToasterView"
// (contentContainer; wired "Dispose", which its clip's last event calls).
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::framework {

// Nothing when they are registered already.
void RegisterComponents(engine::ComponentRegistry& registry, engine::ComponentMethods& methods);
// "UI.MultipleButtonClickPreventer" (automaticallyReactivateButton, preventClickEventsForSeconds)
// alone, for registries that take no other framework widget; nothing when it is registered.
void RegisterClickGuard(engine::ComponentRegistry& registry);
// "KQ.QB.UI.ToggleButton" with its two picture groups, "background" and "foreground", each
// {"image": ref, "onSprite": name, "offSprite": name}; nothing when it is registered.
void RegisterToggleButton(engine::ComponentRegistry& registry);

}  // namespace qb::ui::framework
