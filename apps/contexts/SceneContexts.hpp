#pragma once
// The contexts of the three game scenes, as their scenes set them up when they load: a child
// container of the project context filled by the scene's installer and started. Ending the
// container ends the context.
#include <memory>

#include "apps/standins/BootstrapCanvasController.hpp"
#include "platform/di/Container.hpp"

namespace kq::contexts {

// A scene's context (its storyboard is one of its bindings) and the scene-owned objects beside it.
struct SceneContext {
    std::unique_ptr<di::Container> container;
    // The bootstrap scene's boot screen (last, so it goes first).
    std::unique_ptr<standins::BootstrapCanvasController> bootScreen;
};

SceneContext StartBootstrapContext(di::Container& project);
SceneContext StartMetagameContext(di::Container& project);
SceneContext StartBubbleShooterContext(di::Container& project);

}  // namespace kq::contexts
