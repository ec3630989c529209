#include "board/config/BoardConfigurationRegistration.hpp"

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/config/EntityDefaultsConfiguration.hpp"
#include "board/config/EscortModeConfiguration.hpp"

namespace kq::qb::bubbleshooter {

void RegisterBoardConfigurations(lib::registry::ClassRegistry& classes) {
    classes.RegisterName<BubbleShooterConfiguration>("KQ.QB.BubbleShooter.BubbleShooterConfiguration");
    classes.RegisterName<EntityDefaultsConfiguration>("KQ.QB.BubbleShooter.EntityDefaultsConfiguration");
    classes.RegisterName<EscortModeConfiguration>("KQ.QB.BubbleShooter.EscortModeConfiguration");
}

}  // namespace kq::qb::bubbleshooter
