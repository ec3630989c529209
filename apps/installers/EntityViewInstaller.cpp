#include "apps/installers/EntityViewInstaller.hpp"

#include "apps/standins/EntityViewEffectStandIns.hpp"
#include "level/escort/EscortModeCharacterVfxManager.hpp"
#include "level/headless/EscortModeRowsDestroyVfxManager.hpp"
#include "level/headless/ShotFlightView.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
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
