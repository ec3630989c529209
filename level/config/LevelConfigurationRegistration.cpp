/*
 * Ties configuration types to string names in the class registry it is given, and keeps no state
 * of its own. Element records such as PowerUpHudInfo and GrulksPowerHudIcon get a name alongside
 * the configurations that hold them. Some types are named right here, while others receive the
 * same registry through a Register function and add their own entries.
 */
#include "level/config/LevelConfigurationRegistration.hpp"

#include "level/autoplay/AutoplayConfiguration.hpp"
#include "level/config/BubbleColorConfiguration.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/config/FunnelConfiguration.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/config/PowerChargerConfiguration.hpp"
#include "level/config/PowerUpHudConfiguration.hpp"
#include "level/hopper/HopperViewConfiguration.hpp"
#include "level/grulk/GrulkAnimationConfiguration.hpp"
#include "level/grulkpowers/GrulkPowersConfiguration.hpp"
#include "level/input/SwipeConfiguration.hpp"
#include "level/presentation/PresentationConfigurationRegistration.hpp"

namespace kq::qb::level {

void RegisterLevelConfigurations(lib::registry::ClassRegistry& classes) {
    // The compiler cannot check these literals against the type, so renaming a class leaves its
    // registered name as it was.
    classes.RegisterName<FunnelsConfiguration>("KQ.QB.Level.FunnelsConfiguration");
    classes.RegisterName<FunnelConfiguration>("KQ.QB.Level.FunnelConfiguration");
    using namespace bubbleshooter;
    // From here on the names carry the BubbleShooter prefix, in step with the namespace opened by
    // the using directive above.
    classes.RegisterName<BubbleColorConfigurationCollection>("KQ.QB.BubbleShooter.BubbleColorConfigurationCollection");
    classes.RegisterName<BubbleColorConfiguration>("KQ.QB.BubbleShooter.BubbleColorConfiguration");
    classes.RegisterName<BubbleConfiguration>("KQ.QB.BubbleShooter.BubbleConfiguration");
    classes.RegisterName<GameModesConfiguration>("KQ.QB.BubbleShooter.GameModesConfiguration");
    classes.RegisterName<GameModeConfiguration>("KQ.QB.BubbleShooter.GameModeConfiguration");
    classes.RegisterName<DesperateBuyConfiguration>("KQ.QB.BubbleShooter.DesperateBuyConfiguration");
    classes.RegisterName<PowerChargerConfiguration>("KQ.QB.BubbleShooter.PowerChargerConfiguration");
    classes.RegisterName<PowerUpHudConfiguration>("KQ.QB.BubbleShooter.PowerUpHudConfiguration");
    classes.RegisterName<HopperViewConfiguration>("KQ.QB.BubbleShooter.HopperViewConfiguration");
    classes.RegisterName<PowerUpHudInfo>("KQ.QB.BubbleShooter.PowerUpHudInfo");
    classes.RegisterName<GrulksPowerHudConfiguration>("KQ.QB.BubbleShooter.GrulksPowerHudConfiguration");
    classes.RegisterName<GrulksPowerHudColorSprites>("KQ.QB.BubbleShooter.GrulksPowerHudColorSprites");
    classes.RegisterName<GrulksPowerHudIcon>("KQ.QB.BubbleShooter.GrulksPowerHudIcon");
    // The names added by these calls do not appear in this list, so look inside them as well
    // before concluding that a type is unregistered.
    GrulkAnimationConfiguration::Register(classes);
    grulkpowers::GrulkPowersConfiguration::Register(classes);
    lib::input::SwipeConfiguration::Register(classes);
    RegisterPresentationConfigurations(classes);
    autoplay::RegisterAutoplayConfigurations(classes);
}

}  // namespace kq::qb::level
