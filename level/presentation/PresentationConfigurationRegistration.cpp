/*
 * Binds the presentation configuration classes to their full names in the class registry. Two
 * small templates build each name from a shared prefix and pick the kind of registration:
 * configurations go through RegisterConfiguration, while the plain records nested in them only get
 * a name.
 */
#include "level/presentation/PresentationConfigurationRegistration.hpp"

#include <string>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "level/presentation/AimLineConfiguration.hpp"
#include "level/presentation/BackgroundManagerConfiguration.hpp"
#include "level/presentation/ChargeBarVfxConfig.hpp"
#include "level/presentation/GameWonSequenceConfiguration.hpp"
#include "level/presentation/IntroSequenceConfiguration.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"

namespace kq::qb::bubbleshooter {

namespace {
// Ends with the dot, so the names passed below are written without a leading one.
constexpr const char* kPrefix = "KQ.QB.BubbleShooter.";

template <class T>
void Asset(lib::registry::ClassRegistry& classes, const char* name) {
    // The prefix is made a std::string first because two character pointers cannot be joined with
    // +.
    lib::configuration::RegisterConfiguration<T>(classes, std::string(kPrefix) + name);
}

template <class T>
void Record(lib::registry::ClassRegistry& classes, const char* name) {
    classes.RegisterName<T>(std::string(kPrefix) + name);
}
}  // namespace

// Each class is paired with its name by hand, so a mismatch between the two still compiles; check
// both when adding a line.
void RegisterPresentationConfigurations(lib::registry::ClassRegistry& classes) {
    Asset<AimLineConfiguration>(classes, "AimLineConfiguration");
    Record<AimLineSetup>(classes, "AimLineSetup");
    Asset<BackgroundManagerConfiguration>(classes, "BackgroundManagerConfiguration");
    Record<BackgroundConfig>(classes, "BackgroundConfig");
    Record<Section>(classes, "Section");
    Record<EndLevelBackgroundSetup>(classes, "EndLevelBackgroundSetup");
    Asset<IntroSequenceConfiguration>(classes, "IntroSequenceConfiguration");
    Asset<GameWonSequenceConfiguration>(classes, "GameWonSequenceConfiguration");
    Record<BlurTransitionEffectSetup>(classes, "BlurTransitionEffectSetup");
    Asset<VfxManagerConfiguration>(classes, "VfxManagerConfiguration");
    // This and some of the following configurations are members of VfxManagerConfiguration, yet
    // they are registered as assets in their own right.
    Asset<GrulkPowerVfxConfiguration>(classes, "GrulkPowerVfxConfiguration");
    Asset<DissolveAnimConfiguration>(classes, "DissolveAnimConfiguration");
    Asset<HighlightVfxConfiguration>(classes, "HighlightVfxConfiguration");
    Asset<RescueCharacterVfxConfiguration>(classes, "RescueCharacterVfxConfiguration");
    Record<CritterMaterial>(classes, "CritterMaterial");
    Asset<ColorRemoverTrailVfxConfig>(classes, "ColorRemoverTrailVfxConfig");
    Asset<ChargeBarVfxConfig>(classes, "ChargeBarVfxConfig");
    // The registered name differs from the C++ class name here: the full name becomes
    // "KQ.QB.BubbleShooter.ChargeBarVfxView.ColorConfig".
    Record<ChargeBarVfxColorConfig>(classes, "ChargeBarVfxView.ColorConfig");
}

}  // namespace kq::qb::bubbleshooter
