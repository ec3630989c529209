/*
 * Registers the swipe tuning class with the class registry under its FullName.
 */
#include "level/input/SwipeConfiguration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"

namespace kq::lib::input {

void SwipeConfiguration::Register(registry::ClassRegistry& registry) {
    configuration::RegisterConfiguration<SwipeConfiguration>(registry, FullName);
}

}  // namespace kq::lib::input
