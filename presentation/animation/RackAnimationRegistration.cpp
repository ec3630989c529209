#include "presentation/animation/RackAnimationRegistration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "presentation/animation/RackAnimationConfiguration.hpp"

namespace kq::qb::bubbleshooter::animation {

void RegisterRackAnimationClasses(lib::registry::ClassRegistry& classes) {
    if (classes.Find(lib::registry::TypeIdOf<RackAnimationConfiguration>()) == nullptr) {
        lib::configuration::RegisterConfiguration<RackAnimationConfiguration>(
            classes, "KQ.QB.BubbleShooter.Animation.RackAnimationConfiguration");
    }
}

}  // namespace kq::qb::bubbleshooter::animation
