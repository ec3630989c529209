#include "level/config/LevelConfigurationRegistration.hpp"

#include "level/config/BubbleColorConfiguration.hpp"
#include "level/config/FunnelConfiguration.hpp"
#include "level/config/GameModesConfiguration.hpp"

namespace kq::qb::level {

void RegisterLevelConfigurations(lib::registry::ClassRegistry& classes) {
    classes.RegisterName<FunnelsConfiguration>("KQ.QB.Level.FunnelsConfiguration");
    classes.RegisterName<FunnelConfiguration>("KQ.QB.Level.FunnelConfiguration");
    using namespace bubbleshooter;
    classes.RegisterName<BubbleColorConfigurationCollection>("KQ.QB.BubbleShooter.BubbleColorConfigurationCollection");
    classes.RegisterName<BubbleColorConfiguration>("KQ.QB.BubbleShooter.BubbleColorConfiguration");
    classes.RegisterName<BubbleConfiguration>("KQ.QB.BubbleShooter.BubbleConfiguration");
    classes.RegisterName<GameModesConfiguration>("KQ.QB.BubbleShooter.GameModesConfiguration");
    classes.RegisterName<GameModeConfiguration>("KQ.QB.BubbleShooter.GameModeConfiguration");
}

}  // namespace kq::qb::level
