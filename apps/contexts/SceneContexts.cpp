#include "apps/contexts/SceneContexts.hpp"

#include "apps/contexts/SceneStoryboard.hpp"
#include "apps/installers/EntityViewInstaller.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/installers/SceneContextInstallers.hpp"
#include "apps/standins/LevelStandIns.hpp"

namespace kq::contexts {

SceneContext StartBootstrapContext(di::Container& project) {
    SceneContext context{std::make_unique<di::Container>(project), nullptr};
    // The boot screen listens before the start-up begins, when the context starts.
    context.bootScreen = std::make_unique<standins::BootstrapCanvasController>(
        project.Bus(), project.Resolve<lib::scenes::SceneService>(), project.Resolve<standins::AppStart>());
    installers::BootstrapContextInstaller().InstallBindings(*context.container);
    context.container->Start();
    auto* storyboard = &context.container->Resolve<SceneStoryboard>();
    context.bootScreen->SetRootScreen([storyboard]() -> ::qb::ui::framework::BaseCanvasController* {
        ::qb::ui::framework::BaseStoryboard* board = storyboard->Storyboard();
        return board != nullptr ? board->RootCanvasController() : nullptr;
    });
    return context;
}

SceneContext StartMetagameContext(di::Container& project) {
    SceneContext context{std::make_unique<di::Container>(project), nullptr};
    installers::MetagameContextInstaller().InstallBindings(*context.container);
    context.container->Start();
    return context;
}

SceneContext StartBubbleShooterContext(di::Container& project) {
    SceneContext context{std::make_unique<di::Container>(project), nullptr};
    auto installer = context.container->Instantiate<installers::BubbleShooterContextInstaller>();
    installer->InstallBindings(*context.container);
    // The full presentation's entity views and board effects.
    if (installers::LevelSceneSettings::presentation == installers::LevelPresentation::Full) {
        installers::EntityViewInstaller().InstallBindings(*context.container);
    }
    context.container->Start();
    return context;
}

}  // namespace kq::contexts
