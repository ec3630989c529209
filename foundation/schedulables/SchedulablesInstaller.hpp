#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/di/Container.hpp"

namespace kq::lib::schedulables {

// Fills the schedules' sub-container: the manager (its root) and the feature classes as
// transients: the two of this layer and those the layers above add (the shop's offer). The
// project context binds SchedulablesManager from this sub-container, eagerly and ticked.
class SchedulablesInstaller {
public:
    using FeatureBinding = std::function<void(di::Container&)>;
    void InstallBindings(di::Container& container);
    // The binding of a feature class this layer cannot name, under its registered class name (set
    // again, it replaces the earlier one); every later install runs it.
    static void SetFeatureBinding(const std::string& className, FeatureBinding binding);

private:
    static std::map<std::string, FeatureBinding>& FeatureBindings();
};

}  // namespace kq::lib::schedulables
