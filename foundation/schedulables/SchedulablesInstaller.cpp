#include "foundation/schedulables/SchedulablesInstaller.hpp"

#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/schedulables/standins/CollectionEvent.hpp"
#include "foundation/schedulables/standins/GlitterFeverChallenge.hpp"

namespace kq::lib::schedulables {

void SchedulablesInstaller::InstallBindings(di::Container& container) {
    // The root is bound by its class only: the binding that exposes it from this sub-container runs
    // its lifecycle, so it is ticked once a frame, not once more here.
    container.Bind<SchedulablesManager>().AsSingle();
    container.Bind<qb::bubbleshooter::challenges::GlitterFeverChallenge>().AsTransient();
    container.Bind<qb::events::CollectionEvent>().AsTransient();
    for (const auto& [name, bind] : FeatureBindings()) bind(container);
}

std::map<std::string, SchedulablesInstaller::FeatureBinding>& SchedulablesInstaller::FeatureBindings() {
    static std::map<std::string, FeatureBinding> bindings;
    return bindings;
}

void SchedulablesInstaller::SetFeatureBinding(const std::string& className, FeatureBinding binding) {
    FeatureBindings()[className] = std::move(binding);
}

}  // namespace kq::lib::schedulables
