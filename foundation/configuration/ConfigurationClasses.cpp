/*
 * Registers the foundation's configuration classes with a class registry, schedules first. The
 * asset-entity collection reads and writes its own JSON, so its binding is built by hand here
 * instead of through the record codec. Its callbacks receive the base interface and cast down to
 * the collection.
 */
#include "foundation/configuration/ConfigurationClasses.hpp"

#include "foundation/assetentities/AssetEntityCollection.hpp"
#include "foundation/assetentities/AssetEntityCollectionNames.hpp"
#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"

namespace kq::lib::configuration {
namespace {

registry::ClassBinding<IConfiguration> AssetEntityCollectionBinding() {
    using assetentities::AssetEntityCollection;
    registry::ClassBinding<IConfiguration> binding;
    binding.Create = [] { return std::make_shared<AssetEntityCollection>(); };
    binding.Read = [](const serialization::Json& data, IConfiguration& instance, const registry::ClassRegistry&,
                      std::string& error) {
        auto& collection = static_cast<AssetEntityCollection&>(instance);
        // Reading goes into a copy of the current contents, which is moved back only on success. A
        // read error halfway through therefore leaves the instance as it was and comes back as
        // text, with the JSON path in front when there is one.
        AssetEntityCollection read = collection;
        try {
            read.Read(data);
        } catch (const serialization::JsonReadError& e) {
            error = e.Path().empty() ? e.what() : e.Path() + ": " + e.what();
            return false;
        }
        collection = std::move(read);
        return true;
    };
    binding.Write = [](const IConfiguration& instance, serialization::Json& data, const registry::ClassRegistry&) {
        static_cast<const AssetEntityCollection&>(instance).Write(data);
    };
    return binding;
}

}  // namespace

void RegisterFoundationConfigurations(registry::ClassRegistry& registry) {
    schedulables::RegisterScheduleClasses(registry);
    // Without the explicit asset name, the part after the last dot of the full name would be used,
    // here "AssetEntityCollection".
    RegisterConfiguration<assetentities::AssetEntityCollection>(registry, ConfigurationClassNames::AssetEntityCollection,
                                                                AssetEntityCollectionBinding(),
                                                                assetentities::AssetEntityCollectionNames::PLAYFAB_ITEMS);
}

}  // namespace kq::lib::configuration
