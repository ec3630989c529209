#include "foundation/schedulables/SchedulablesInstaller.hpp"

#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/schedulables/standins/CollectionEvent.hpp"
#include "foundation/schedulables/standins/GlitterFeverChallenge.hpp"
#include "foundation/schedulables/standins/SchedulableOffer.hpp"

namespace kq::lib::schedulables {

void SchedulablesInstaller::InstallBindings(di::Container& container) {
    container.BindInterfacesAndSelfTo<SchedulablesManager>().AsSingle().NonLazy();
    container.Bind<qb::bubbleshooter::challenges::GlitterFeverChallenge>().AsTransient();
    container.Bind<shop::schedulables::SchedulableOffer>().AsTransient();
    container.Bind<qb::events::CollectionEvent>().AsTransient();
}

}  // namespace kq::lib::schedulables
