#pragma once
// The contexts of the three game scenes, as their scenes set them up when they load: a child
// container of the project context filled by the scene's installer and started. Ending the
// container ends the context.
#include <memory>

#include "platform/di/Container.hpp"

namespace kq::contexts {

// A scene's context (its storyboard, whose root the boot screen is, is one of its bindings).
struct SceneContext {
    std::unique_ptr<di::Container> container;
};

SceneContext StartBootstrapContext(di::Container& project);
SceneContext StartMetagameContext(di::Container& project);
SceneContext StartBubbleShooterContext(di::Container& project);

}  // namespace kq::contexts
