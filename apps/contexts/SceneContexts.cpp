#include "apps/contexts/SceneContexts.hpp"

#include "apps/contexts/SceneStoryboard.hpp"
#include "apps/installers/EntityViewInstaller.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/installers/SceneContextInstallers.hpp"
#include "apps/standins/LevelStandIns.hpp"

namespace kq::contexts {

SceneContext StartBootstrapContext(di::Container& project) {
    SceneContext context{std::make_unique<di::Container>(project)};
    // The boot screen, root of the storyboard, comes a frame later and catches up on the
    // statuses the start-up announced before it.
    installers::BootstrapContextInstaller().InstallBindings(*context.container);
    context.container->Start();
    return context;
}

SceneContext StartMetagameContext(di::Container& project) {
    SceneContext context{std::make_unique<di::Container>(project)};
    installers::MetagameContextInstaller().InstallBindings(*context.container);
    context.container->Start();
    return context;
}

SceneContext StartBubbleShooterContext(di::Container& project) {
    SceneContext context{std::make_unique<di::Container>(project)};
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
