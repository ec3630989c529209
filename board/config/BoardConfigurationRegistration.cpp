#include "board/config/BoardConfigurationRegistration.hpp"

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/EntityDefaultsConfiguration.hpp"
#include "board/config/EscortModeConfiguration.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"

namespace kq::qb::bubbleshooter {

void RegisterBoardConfigurations(lib::registry::ClassRegistry& classes) {
    classes.RegisterName<BubbleShooterConfiguration>("KQ.QB.BubbleShooter.BubbleShooterConfiguration");
    classes.RegisterName<EntityDefaultsConfiguration>("KQ.QB.BubbleShooter.EntityDefaultsConfiguration");
    // An asset of the configuration bundle, made by name when the asset is read.
    lib::configuration::RegisterConfiguration<EscortModeConfiguration>(classes, "KQ.QB.BubbleShooter.EscortModeConfiguration");
}

}  // namespace kq::qb::bubbleshooter
