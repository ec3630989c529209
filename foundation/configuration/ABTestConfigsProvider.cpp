/*
 * Keeps the latest A/B data from the signal bus and lays it over what the base provider returns
 * for a typed request; a request by name goes straight to Lookup and gets no A/B values.
 */
#include "foundation/configuration/ABTestConfigsProvider.hpp"

#include "foundation/backend/UserABTestDataReceivedSignal.hpp"

namespace kq::lib::configuration {

ABTestConfigsProvider::ABTestConfigsProvider(IAssetSource& assetFactory, di::SignalBus& signalBus,
                                             const registry::ClassRegistry& registry)
    : ConfigsProvider(assetFactory, signalBus, registry), signalBus_(signalBus) {
    signalBus_.Subscribe<backend::UserABTestDataReceivedSignal>(this, &ABTestConfigsProvider::OnUserABTestDataReceived);
}

ABTestConfigsProvider::~ABTestConfigsProvider() {
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<backend::UserABTestDataReceivedSignal>(this,
                                                                         &ABTestConfigsProvider::OnUserABTestDataReceived);
    }
}

void ABTestConfigsProvider::OnUserABTestDataReceived(const backend::UserABTestDataReceivedSignal& signal) {
    userABTestData_ = signal.Data();
}

std::shared_ptr<IConfiguration> ABTestConfigsProvider::GetConfiguration(registry::TypeId type, bool isAssetClass) {
    auto config = ConfigsProvider::GetConfiguration(type, isAssetClass);
    // Null stays null, and a configuration that is not an asset one is returned shared and
    // unchanged.
    if (!userABTestData_ || !config || dynamic_cast<const IAssetConfiguration*>(config.get()) == nullptr) return config;
    // The base result is shared with the provider's maps, so values written into it would outlast
    // the A/B data they came from.
    auto copy = Copy(*config);
    userABTestData_->ApplyToConfig(type, *copy, registry_);
    return copy;
}

}  // namespace kq::lib::configuration
