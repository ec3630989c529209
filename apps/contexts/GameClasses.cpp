#include "apps/contexts/GameClasses.hpp"

#include <set>

#include "apps/standins/GrulkCharacterTable.hpp"
#include "backend/gateway/PlayFabConfiguration.hpp"
#include "backend/protocol/BackendConfigurations.hpp"
#include "backend/shop/ShopConfiguration.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/config/BoardConfigurationRegistration.hpp"
#include "board/resolution/ResolutionSystemsManagerConfiguration.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "board/systems/qb/QbRackSystemRegistration.hpp"
#include "foundation/configuration/ConfigurationClasses.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"
#include "level/gamemodes/GameModeRegistration.hpp"
#include "level/highlighting/HighlightSystemFactory.hpp"
#include "level/states/LevelStateRegistration.hpp"
#include "level/score/ScoringConfiguration.hpp"
#include "presentation/animation/RackAnimationRegistration.hpp"
#include "presentation/effects/EffectViewRegistration.hpp"
#include "presentation/views/kinds/ViewKindRegistration.hpp"
#include "ui/doobering/DooberPayloads.hpp"
#include "foundation/legal/LegalNoticeServiceConfiguration.hpp"
#include "ui/popups/FTUEConfiguration.hpp"
#include "ui/notifications/NotificationsConfiguration.hpp"
#include "ui/metagame/environment/EnvironmentComponents.hpp"
#include "ui/sequences/FSMSequenceConfiguration.hpp"

namespace kq::contexts {

void RegisterGameClasses(lib::registry::ClassRegistry& registry) {
    static std::set<const lib::registry::ClassRegistry*> done;
    if (!done.insert(&registry).second) return;
    lib::configuration::RegisterFoundationConfigurations(registry);  // with the schedule classes
    lib::rack::components::RegisterRackComponents(registry);
    lib::rack::systems::RegisterRackSystems(registry);
    qb::rack::systems::RegisterQbRackSystems(registry);
    qb::bubbleshooter::RegisterBoardConfigurations(registry);
    // The level context reads its board rules from this record, by class name.
    registry.RegisterName<lib::rack::systems::ResolutionSystemsManagerConfiguration>(
        "KQ.Lib.Rack.Systems.ResolutionSystemsManagerConfiguration");
    lib::bubbleshooter::highlighting::RegisterHighlightSystems(registry);
    qb::level::RegisterLevelConfigurations(registry);
    qb::bubbleshooter::score::ScoringConfiguration::Register(registry);
    qb::bubbleshooter::RegisterLevelStates(registry);
    qb::bubbleshooter::RegisterGameModes(registry);
    qb::bubbleshooter::animation::RegisterRackAnimationClasses(registry);
    qb::bubbleshooter::RegisterEffectViewClasses(registry);
    qb::bubbleshooter::RegisterEntityViewClasses(registry);
    qb::playfab::RegisterBackendConfigurations(registry);
    qb::playfab::PlayFabConfiguration::Register(registry);
    lib::shop::RegisterShopClasses(registry);
    // The reward payload kinds the fly-to triggers and sequences name.
    ::qb::ui::doobering::RegisterDooberPayloads(registry);
    // The first start's popups: the legal notice's settings and the tutorial steps.
    lib::legal::LegalNoticeServiceConfiguration::Register(registry);
    ::qb::ui::popups::FTUEConfiguration::Register(registry);
    // The badge generators of the metagame and level scenes.
    ::qb::ui::notifications::InGameNotificationsConfiguration::Register(registry);
    // The metagame world's settings and the events' platforms.
    ::qb::ui::metagame::RegisterEnvironmentConfigurations(registry);
    // The panels' return-sequence configurations and the state classes they name.
    ::qb::ui::sequences::RegisterSequenceClasses(registry);
    // The level's stand-in character table (model, power and colour per character).
    registry.RegisterName<standins::GrulkCharacterTable>("KQ.Standins.GrulkCharacterTable");
    registry.RegisterName<standins::GrulkCharacterEntry>("KQ.Standins.GrulkCharacterEntry");
}

}  // namespace kq::contexts
