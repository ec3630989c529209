#pragma once
// The members of the eight start-up steps, taken from the services the project context binds.
#include "apps/bootstrap/BootstrapStepItems.hpp"
#include "platform/di/Container.hpp"

namespace kq::qb::bootstrap {

// The project context owns the services; the items only point at them.
BootstrapStepItems BootstrapStepItemsFrom(di::Container& container);

}  // namespace kq::qb::bootstrap
