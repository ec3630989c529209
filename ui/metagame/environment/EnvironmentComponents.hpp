#pragma once
// The classes the metagame world's templates name: the camera rig, the five scene parts and the
// character's cheer, with their fields and their injection; and the configuration classes.
#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::metagame {

// "KQ.QB.UI.Environment.MetagameCameraRigView", "KQ.QB.UI.Environment.ShopSceneController",
// "...CollectionSceneController", "...ChapterSceneController", "...EventSceneController",
// "...TeamSceneController", "...GrulkAnimationController".
void RegisterEnvironmentComponents(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors);
// EnvironmentConfiguration and CollectionEventsUiConfiguration.
void RegisterEnvironmentConfigurations(kq::lib::registry::ClassRegistry& registry);

}  // namespace qb::ui::metagame
