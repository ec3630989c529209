#include "apps/installers/EntityViewInstaller.hpp"

#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/standins/EntityViewEffectStandIns.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/headless/EscortModeRowsDestroyVfxManager.hpp"
#include "level/headless/ShotFlightView.hpp"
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
    container.BindInterfacesAndSelfTo<standins::EntityViewEffects>().AsSingle();
    container.Bind<bs::VFXPowerUpService>().AsSingle();
    container.BindInterfacesAndSelfTo<bs::VFXPoolFactory>().AsSingle();
    // The effect service: the rack push and the aim-preview highlights. The HUD parts the effects
    // fly to stand in until the level HUD exists.
    BindRecord<bs::GrulksPowerHudConfiguration>(container);
    container.Bind<bs::ILevelCanvas>().To<standins::LevelCanvas>().AsSingle();
    // The character power's particles fly from the (stand-in) charge bar to the power's cell.
    container.Bind<bs::EffectPools>().AsSingle().FromMethod([](di::Container&) { return std::make_unique<bs::EffectPools>(); });
    container.Bind<bs::VfxGrulkPowers>().AsSingle().FromMethod([](di::Container& c) {
        return std::make_unique<bs::VfxGrulkPowers>(c.Resolve<bs::EffectPools>(), c.Resolve<bs::BubbleShooterConfiguration>(),
                                                    c.Resolve<lib::rack::HexGridService>(),
                                                    c.Resolve<bs::ILevelCanvas>().ChargeBar());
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
    container.BindInterfacesAndSelfTo<standins::GrulkPowerBlastVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<standins::MatchingVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<standins::PowerChargeVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<standins::DamageVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<standins::DroppingVfxManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<standins::ColorRemoverVfxManager>().AsSingle().NonLazy();
    // 3. Made only when the escort mode's set-up asks for them: bound as themselves, so that the
    // context's start does not make them for their end-of-context step (each ends itself when it goes).
    container.Bind<bs::EscortModeRowsDestroyVfxManager>().AsSingle();
    container.Bind<bs::EscortModeCharacterVfxManager>().AsSingle();
    // 4.
    bs::DeclareViewSignals(container.Bus());
}

}  // namespace kq::installers
