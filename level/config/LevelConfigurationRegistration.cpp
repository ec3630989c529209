#include "level/config/LevelConfigurationRegistration.hpp"

#include "level/config/FunnelConfiguration.hpp"

namespace kq::qb::level {

void RegisterLevelConfigurations(lib::registry::ClassRegistry& classes) {
    classes.RegisterName<FunnelsConfiguration>("KQ.QB.Level.FunnelsConfiguration");
    classes.RegisterName<FunnelConfiguration>("KQ.QB.Level.FunnelConfiguration");
}

}  // namespace kq::qb::level
