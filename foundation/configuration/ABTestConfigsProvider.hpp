#pragma once
// The configuration provider with the player's A/B values: a typed request of an asset
// configuration gives a fresh copy with the A/B entries of exactly that class applied.
#include <optional>

#include "foundation/backend/UserABTestData.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"

namespace kq::lib::backend {
class UserABTestDataReceivedSignal;
}

namespace kq::lib::configuration {

class ABTestConfigsProvider final : public ConfigsProvider {
public:
    using Inject = di::Deps<IAssetSource&, di::SignalBus&>;
    // One object serves both provider contracts.
    using Interfaces = di::Interfaces<ConfigsProvider>;

    ABTestConfigsProvider(IAssetSource& assetFactory, di::SignalBus& signalBus,
                          const registry::ClassRegistry& registry = registry::ClassRegistry::Shared());
    ~ABTestConfigsProvider() override;

    // Absent until received; replaced by every later arrival, kept by Reset.
    const std::optional<backend::UserABTestData>& UserABTestData() const { return userABTestData_; }

protected:
    std::shared_ptr<IConfiguration> GetConfiguration(registry::TypeId type, bool isAssetClass) override;

private:
    void OnUserABTestDataReceived(const backend::UserABTestDataReceivedSignal& signal);

    di::SignalBus& signalBus_;
    std::optional<backend::UserABTestData> userABTestData_;
};

}  // namespace kq::lib::configuration
