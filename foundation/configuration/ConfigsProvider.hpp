#pragma once
// The only access to tuning data. A configuration comes from remote title data (built when the
// login answer arrives), else from the cache of assets loaded so far, else from the asset
// bundles through the asset source. Everything stays for the life of the process until Reset.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "foundation/collections/OrderedMap.hpp"
#include "foundation/configuration/IAssetSource.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::backend {
class TitleDataReceivedSignal;
}

namespace kq::lib::configuration {

class ConfigsProvider {
public:
    using Inject = di::Deps<IAssetSource&, di::SignalBus&>;
    static constexpr const char* NotFoundError = "Configuration {0} not found.";

    ConfigsProvider(IAssetSource& assetFactory, di::SignalBus& signalBus,
                    const registry::ClassRegistry& registry = registry::ClassRegistry::Shared());
    virtual ~ConfigsProvider();
    ConfigsProvider(const ConfigsProvider&) = delete;
    ConfigsProvider& operator=(const ConfigsProvider&) = delete;

    // The configuration of class T under its short class name, or null (with the error line).
    template <class T>
    std::shared_ptr<T> Get() {
        return As<T>(GetConfiguration(registry::TypeIdOf<T>(), IsAssetConfiguration<T>), ShortNameOf(registry::TypeIdOf<T>()));
    }
    // The configuration stored or loaded under `name`, or null (with the error line).
    template <class T>
    std::shared_ptr<T> Get(const std::string& name) {
        return As<T>(Lookup(name, registry::TypeIdOf<T>(), IsAssetConfiguration<T>), name);
    }

    // Forgets every loaded asset and every title-data configuration.
    void Reset();

    // The class's full name without its namespace; the class must be registered.
    std::string ShortNameOf(registry::TypeId type) const;

protected:
    // The typed request; the A/B provider overrides it.
    virtual std::shared_ptr<IConfiguration> GetConfiguration(registry::TypeId type, bool isAssetClass);
    std::shared_ptr<IConfiguration> Lookup(const std::string& name, registry::TypeId type, bool isAssetClass);
    // A new object of the same class with the same serialised values.
    std::shared_ptr<IConfiguration> Copy(const IConfiguration& config) const;

    const registry::ClassRegistry& registry_;

private:
    template <class T>
    static std::shared_ptr<T> As(const std::shared_ptr<IConfiguration>& config, const std::string& name) {
        if (!config) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(config);
        if (!typed) throw std::logic_error("Configuration " + name + " is not a " + typeid(T).name());
        return typed;
    }
    // Loads the asset into the cache; null when there is no asset of that class.
    std::shared_ptr<IConfiguration> LoadConfig(const std::string& name, registry::TypeId type);
    void OnTitleDataReceived(const backend::TitleDataReceivedSignal& signal);

    IAssetSource& assetFactory_;
    di::SignalBus& signalBus_;
    OrderedMap<std::string, std::shared_ptr<IConfiguration>> configsCache_;
    OrderedMap<std::string, std::shared_ptr<IConfiguration>> onlineConfigs_;
};

}  // namespace kq::lib::configuration
