#include "apps/installers/EntityViewInstaller.hpp"

#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level_ui/canvas/LevelScreenHudTargets.hpp"
#include "level/headless/ShotFlightView.hpp"
#include "presentation/effects/ColorRemoverVfxManager.hpp"
#include "presentation/effects/DamageVfxManager.hpp"
#include "presentation/effects/DroppingVfxManager.hpp"
#include "presentation/effects/EscortModeRowsDestroyVfxManager.hpp"
#include "presentation/effects/GrulkPowerBlastVfxManager.hpp"
#include "presentation/effects/MatchingVfxManager.hpp"
#include "presentation/effects/PowerChargeVfxManager.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "presentation/effects/VFXService.hpp"
#include "presentation/views/EntityViewManager.hpp"
#include "presentation/views/EntityViewPoolFactory.hpp"
#include "presentation/views/ViewSignals.hpp"

namespace kq::installers {

namespace bs = qb::bubbleshooter;

void EntityViewInstaller::InstallBindings(di::Container& container) {
    // 1. The views, their pools and the effect services.
    container.BindInterfacesAndSelfTo<bs::EntityViewPoolFactory>().AsSingle();
    container.BindInterfacesAndSelfTo<bs::EntityViewManager>().AsSingle();
    container.Bind<bs::VFXPowerUpService>().AsSingle();
    container.BindInterfacesAndSelfTo<bs::VFXPoolFactory>().AsSingle();
    // The effect service: the views' effects, the rack push and the aim-preview highlights. The HUD parts the effects
    // fly to are the level screen's charge bar and top bar (none while no level screen is up).
    BindRecord<bs::GrulksPowerHudConfiguration>(container);
    container.BindInterfacesAndSelfTo<qb::level_ui::LevelScreenHudTargets>().AsSingle();
    // The character power's particles fly from the level screen's charge bar to the power's cell.
    container.Bind<bs::EffectPools>().AsSingle().FromMethod([](di::Container&) { return std::make_unique<bs::EffectPools>(); });
    container.Bind<bs::VfxGrulkPowers>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<bs::VfxGrulkPowers>(c.Resolve<bs::EffectPools>(), c.Resolve<bs::BubbleShooterConfiguration>(),
                                                    c.Resolve<lib::rack::HexGridService>(),
                                                    c.Resolve<bs::ILevelCanvas>());
    });
    container.BindInterfacesAndSelfTo<bs::VFXService>().AsSingle().FromMethod([](di::Container& c) {
        bs::VFXService::Services services{c.Bus(), c.Resolve<bs::VFXPoolFactory>(), c.Resolve<lib::rack::HexGridService>(),
                                          c.Resolve<bs::VfxManagerConfiguration>(), c.Resolve<bs::PresentationRandom>()};
        services.shaderGlobals = c.TryResolve<bs::IShaderGlobals>();
        services.vfxGrulkPowers = c.TryResolve<bs::VfxGrulkPowers>();
        services.cameraRigManager = c.TryResolve<bs::CameraRigManager>();
        services.grulkSelectionService = c.TryResolve<bs::IGrulkSelectionService>();
        services.grulksPowerHudConfiguration = c.TryResolve<bs::GrulksPowerHudConfiguration>();
        services.critterRescueFamilyManager = c.TryResolve<bs::CritterRescueFamilyManager>();
        services.scoreService = c.TryResolve<bs::score::ScoreService>();
        services.levelCanvas = c.TryResolve<bs::ILevelCanvas>();
        services.templates = c.TryResolve<bs::INamedTemplateFactory>();
        return std::make_unique<bs::VFXService>(services);
    });
    // The headless flight stays for the shots of kinds that have no entity view yet.
    container.BindInterfacesAndSelfTo<bs::ShotFlightView>().AsSingle().NonLazy().FromMethod([](di::Container& c) {
        auto flight = std::make_unique<bs::ShotFlightView>(c.Bus(), c.Resolve<bs::IEntityViewManager>(),
                                                           c.Resolve<lib::rack::IGridManager>(),
                                                           c.Resolve<bs::BubbleShooterConfiguration>(),
                                                           c.Resolve<bs::PresentationSettings>());
        bs::EntityViewManager& views = c.Resolve<bs::EntityViewManager>();
        flight->SetShotFilter([&views](const lib::rack::HexCellEntityPtr& entity) { return views.GetEntityView(entity) == nullptr; });
        return flight;
    });
    // 2. The board effect managers, each registering itself with the board animations.
    container.BindInterfacesAndSelfTo<bs::effects::GrulkPowerBlastVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<bs::effects::MatchingVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<bs::effects::PowerChargeVfxManager>().AsSingle().NonLazy().FromMethod(
        [](di::Container& c) {
            bs::VFXService& vfx = c.Resolve<bs::VFXService>();
            return std::make_unique<bs::effects::PowerChargeVfxManager>(
                c.Bus(), [&vfx](const lib::rack::HexCellEntityPtr& entity) { vfx.SpawnChargeBarVfx(entity); },
                c.Resolve<bs::IRackVfxRegistry>());
        });
    container.BindInterfacesAndSelfTo<bs::effects::DamageVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<bs::effects::DroppingVfxManager>().AsSingle().NonLazy();
    // The colour remover's shuffle draws from the presentation's generator, so that the board's
    // own draws do not depend on what is shown.
    container.BindInterfacesAndSelfTo<bs::effects::ColorRemoverVfxManager>().AsSingle().NonLazy().FromMethod(
        [](di::Container& c) {
            return std::make_unique<bs::effects::ColorRemoverVfxManager>(
                c.Bus(), c.Resolve<lib::rack::IGridManager>(), c.Resolve<bs::VFXPowerUpService>(),
                c.TryResolve<bs::HopperManager>(), c.Resolve<bs::CameraRigManager>(), c.Resolve<bs::PresentationRandom>(),
                c.Resolve<bs::IRackVfxRegistry>());
        });
    // 3. Made only when the escort mode's set-up asks for them: bound as themselves, so that the
    // context's start does not make them for their end-of-context step (each ends itself when it goes).
    container.Bind<bs::IEscortModeRowsDestroyVfxManager>().To<bs::effects::EscortModeRowsDestroyVfxManager>().AsSingle();
    container.Bind<bs::EscortModeCharacterVfxManager>().AsSingle();
    // 4.
    bs::DeclareViewSignals(container.Bus());
}

}  // namespace kq::installers
