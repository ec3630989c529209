/*
 * Registers the effect configurations with the class registry and looks up a critter's material by
 * colour.
 */
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "level/vfx/HighlightVfxConfiguration.hpp"
#include "level/vfx/RescueCharacterVfxConfiguration.hpp"
#include "level/vfx/VfxManagerConfiguration.hpp"

namespace kq::qb::bubbleshooter {

std::string RescueCharacterVfxConfiguration::BabyCritterMaterialForColor(lib::rack::BubbleColor color) const {
    // The list is searched in order, so with two entries of one colour the earlier one wins.
    for (const auto& entry : critterMaterials) {
        if (entry.BubbleColor == color) return entry.Material;
    }
    // An unlisted colour still gets a material as long as the list has entries; the check is
    // needed because front() on an empty vector is undefined.
    return critterMaterials.empty() ? std::string{} : critterMaterials.front().Material;
}

void HighlightVfxConfiguration::Register(lib::registry::ClassRegistry& registry) {
    // The name is written out instead of derived from the type, so renaming the C++ class leaves
    // the registered name as it is.
    lib::configuration::RegisterConfiguration<HighlightVfxConfiguration>(
        registry, "KQ.QB.BubbleShooter.HighlightVfxConfiguration");
}

void RescueCharacterVfxConfiguration::Register(lib::registry::ClassRegistry& registry) {
    lib::configuration::RegisterConfiguration<RescueCharacterVfxConfiguration>(
        registry, "KQ.QB.BubbleShooter.RescueCharacterVfxConfiguration");
}

void VfxManagerConfiguration::Register(lib::registry::ClassRegistry& registry) {
    lib::configuration::RegisterConfiguration<VfxManagerConfiguration>(
        registry, "KQ.QB.BubbleShooter.VfxManagerConfiguration");
}

}  // namespace kq::qb::bubbleshooter
