/*
 * Gathers the registrations of the effects into two calls, one for each registry. Components are
 * delegated to the functions of the individual effects, while class names are listed here.
 */
#include "presentation/effects/EffectViewRegistration.hpp"

#include "presentation/effects/ChargeBarVfxController.hpp"

#include "presentation/effects/ColorRemoverTrailVfxController.hpp"
#include "presentation/effects/RevealVFXBehaviour.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"

namespace kq::qb::bubbleshooter {

void RegisterEffectViewComponents(engine::ComponentRegistry& registry) {
    RegisterRevealComponents(registry);
    RegisterColorRemoverTrailComponents(registry);
    RegisterChargeBarVfxComponents(registry);
}

void RegisterEffectViewClasses(lib::registry::ClassRegistry& classes) {
    // The full names must match the text used in the configuration. The colour remover's
    // controller, for one, has the same name in the component registry, so both lookups reach the
    // same type.
    const std::string prefix = "KQ.QB.BubbleShooter.";
    classes.RegisterName<ColorCopierRevealVFXBehaviour>(prefix + "ColorCopierRevealVFXBehaviour");
    classes.RegisterName<HiddenBubbleRevealVFXBehaviour>(prefix + "HiddenBubbleRevealVFXBehaviour");
    classes.RegisterName<HiddenBubbleIdleVFXBehaviour>(prefix + "HiddenBubbleIdleVFXBehaviour");
    classes.RegisterName<ColorRemoverTrailVfxController>(prefix + "ColorRemoverTrailVfxController");
    classes.RegisterName<ChargeBarVfxController>(prefix + "ChargeBarVfxController");
    RegisterVfxConfigurations(classes);
}

}  // namespace kq::qb::bubbleshooter
