#include "foundation/configuration/ConfigurationClasses.hpp"

#include "foundation/assetentities/AssetEntityCollection.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"

namespace kq::lib::configuration {
namespace {

registry::ClassBinding<IConfiguration> AssetEntityCollectionBinding() {
    using assetentities::AssetEntityCollection;
    registry::ClassBinding<IConfiguration> binding;
    binding.Create = [] { return std::make_shared<AssetEntityCollection>(); };
    binding.Read = [](const serialization::Json& data, IConfiguration& instance, const registry::ClassRegistry&,
                      std::string& error) {
        if (!data.is_object()) {
            error = std::string("expected an object, found ") + data.type_name();
            return false;
        }
        const auto it = data.find("entitiesList");
        if (it == data.end()) return true;
        if (!it->is_array()) {
            error = "entitiesList: expected a list";
            return false;
        }
        static_cast<AssetEntityCollection&>(instance).entitiesList = *it;
        return true;
    };
    binding.Write = [](const IConfiguration& instance, serialization::Json& data, const registry::ClassRegistry&) {
        data["entitiesList"] = static_cast<const AssetEntityCollection&>(instance).entitiesList;
    };
    return binding;
}

}  // namespace

void RegisterFoundationConfigurations(registry::ClassRegistry& registry) {
    schedulables::RegisterScheduleClasses(registry);
    registry.Register<assetentities::AssetEntityCollection, IConfiguration>(
        ConfigurationClassNames::AssetEntityCollection, AssetEntityCollectionBinding());
}

}  // namespace kq::lib::configuration
