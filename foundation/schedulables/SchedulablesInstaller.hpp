#pragma once
#include "platform/di/Container.hpp"

namespace kq::lib::schedulables {

// Fills the schedules' sub-container: the manager (its root) and the three feature classes as
// transients. The project context binds SchedulablesManager from this sub-container, eagerly and
// ticked.
class SchedulablesInstaller {
public:
    void InstallBindings(di::Container& container);
};

}  // namespace kq::lib::schedulables
