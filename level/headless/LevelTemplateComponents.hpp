#pragma once
// The level's scene components that templates may name, registered with the component registry
// (and, where they are injected, with the member injectors):
//   "Animation.Animator"                      fields: "controller" (a controller description, or
//                                             the name of a JSON asset holding one)
//   "KQ.Lib.Animation.AnimatorStatesSignalsSender"  fields: "onStateEnter", "onStateExit" (bools)
//   "KQ.QB.BubbleShooter.GrulkView"           the character model's view
//   "KQ.QB.BubbleShooter.PlatformContainerView"  fields: "dynamicShadowColor"; references:
//                                             "shadowProjector", "directionnalLight" ({"ref"})
//   "KQ.QB.BubbleShooter.HopperView"          nodes linked by name by the launcher view factory
// The drawn scene views (escort, eyes, clock) are registered by the presentation
// (RegisterSceneViewComponents); the render layer registers the renderers ("Render.SpriteRenderer", "Render.ParticleSystem", ...).
#include <functional>
#include <memory>
#include <string>

#include "platform/animation/AnimatorController.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::bubbleshooter {

// The animator controller stored under an asset name, or null.
using AnimatorControllerSource = std::function<std::shared_ptr<const anim::AnimatorController>(const std::string&)>;

// Registers the classes; controllerSource serves "controller" names (none: only inline descriptions).
void RegisterLevelTemplateComponents(engine::ComponentRegistry& registry, AnimatorControllerSource controllerSource = {});

// A controller with no parameter and one looping state: the animator of a template that names none.
std::shared_ptr<const anim::AnimatorController> EmptyAnimatorController();

}  // namespace kq::qb::bubbleshooter
