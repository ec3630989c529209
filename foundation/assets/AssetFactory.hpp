#pragma once
// The only way the game reaches content: assets by name from the loaded bundles, and new scene
// objects and plain objects made through a dependency-injection container, so that everything
// created is injected.
//
// Each context owns its own factory (the project binding is copied into every scene context), made
// with that context's container: what it creates is injected from that context's bindings and,
// through them, its parents'. Creating one needs only the container and the bundle service:
//     container.BindInterfacesAndSelfTo<AssetFactory>().AsSingle().CopyIntoDirectSubContainers();
// The template half resolves engine::SceneManager and engine::ComponentRegistry from the container
// when it is first used. Class names in data resolve through the class registry the container
// binds (or the shared one).
//
// An asset is looked up in the resources folder first (what the game shows before any bundle is
// ready, see ResourceFolder), then in the loaded bundles.
//
// Lookups never throw: a missing name, an unlisted asset or an unloaded bundle gives nothing (the
// bundle service logs an empty name and an unlisted asset).
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "foundation/assets/AssetBundle.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/configuration/IAssetSource.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/engine/ITemplateFactory.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/MemberInjection.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"

namespace kq::lib::assetbundles {

class AssetFactory final : public configuration::IAssetSource, public utils::ITemplateFactory {
public:
    using Inject = di::Deps<di::Container&, AssetBundleService&>;
    using Interfaces = di::Interfaces<configuration::IAssetSource, utils::ITemplateFactory>;

    AssetFactory(di::Container& container, AssetBundleService& bundles);

    // The asset called assetName, as T, never injected; null for an empty name or no such asset.
    //  - TextAsset, BytesAsset, JsonAsset: the bundle's shared asset;
    //  - engine::Template: the template the JSON asset describes;
    //  - a registered configuration class: a new object read from the JSON asset through the class
    //    registry;
    //  - any other record (QB_JSON_RECORD): a new object read from the JSON asset.
    // A JSON asset that does not read as T logs an error and gives nothing.
    template <class T>
    std::shared_ptr<const T> GetAsset(const std::string& assetName) const;

    // The configuration asset called assetName, of the class the registry names for that asset,
    // with its members injected by this factory's container; null when there is none.
    std::shared_ptr<configuration::IConfiguration> GetAsset(const std::string& assetName) override;

    // Loads the template called assetName and creates it as Instantiate(template, ...) does; null
    // when there is no such template.
    engine::GameObject* Instantiate(const std::string& assetName, engine::Transform* parent = nullptr);
    engine::GameObject* Instantiate(const std::string& assetName, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent);

    // A new copy of the template (a child of parent, or a root of the active scene) whose every
    // component is injected before any of them wakes.
    engine::GameObject& Instantiate(const engine::Template& prefab, engine::Transform* parent = nullptr);
    engine::GameObject& Instantiate(const engine::Template& prefab, engine::Vector3 position,
                                    engine::Quaternion rotation, engine::Transform* parent) override;
    // The component T of a new copy, or null when its root has none.
    template <class T>
    T* Instantiate(const engine::Template& prefab, engine::Vector3 position, engine::Quaternion rotation,
                   engine::Transform* parent) {
        return Instantiate(prefab, position, rotation, parent).GetComponent<T>();
    }

    // A new plain object created and injected by the container.
    template <class T>
    std::unique_ptr<T> Instantiate() {
        return container_.Instantiate<T>();
    }

    // A new component T on an existing object, with its members injected.
    template <class T>
    T& InstantiateComponent(engine::GameObject& target) {
        T& component = target.AddComponent<T>();
        di::InjectMembers(container_, component);
        return component;
    }

    di::Container& Container() const { return container_; }

private:
    // The asset as T (TextAsset, BytesAsset, JsonAsset) from the resources, else from the bundles.
    template <class T>
    std::shared_ptr<const T> Find(const std::string& assetName) const {
        if (auto resource = bundles_.Resources().Load<T>(assetName)) return resource;
        return bundles_.GetAssetFromAssetBundle<T>(assetName);
    }
    // The JSON asset's text parsed, or nothing (logged when it is no JSON).
    std::optional<serialization::Json> ReadJson(const std::string& assetName) const;
    // A new object of the registered configuration class read from the JSON, or null (logged).
    std::shared_ptr<configuration::IConfiguration> ReadConfiguration(const std::string& assetName,
                                                                     const registry::ClassRegistry::Entry& entry,
                                                                     const serialization::Json& json) const;
    std::shared_ptr<const engine::Template> GetTemplate(const std::string& assetName) const;
    // Builds copies in the container's scenes; every created component is handed to the member
    // injectors.
    engine::TemplateInstantiator Instantiator();

    di::Container& container_;
    AssetBundleService& bundles_;
    const registry::ClassRegistry& registry_;
};

template <class T>
std::shared_ptr<const T> AssetFactory::GetAsset(const std::string& assetName) const {
    if (assetName.empty()) return nullptr;
    if constexpr (std::is_same_v<T, TextAsset> || std::is_same_v<T, BytesAsset> || std::is_same_v<T, JsonAsset>) {
        return Find<T>(assetName);
    } else if constexpr (std::is_same_v<T, engine::Template>) {
        return GetTemplate(assetName);
    } else {
        const auto json = ReadJson(assetName);
        if (!json) return nullptr;
        if constexpr (std::is_base_of_v<configuration::IConfiguration, T>) {
            const registry::ClassRegistry::Entry* entry = registry_.Find(registry::TypeIdOf<T>());
            if (entry == nullptr) {
                engine::Log::Error("Asset '" + assetName + "': its class is not registered");
                return nullptr;
            }
            return std::static_pointer_cast<const T>(ReadConfiguration(assetName, *entry, *json));
        } else {
            static_assert(serialization::JsonRecordType<T>, "a typed asset is a record declared with QB_JSON_RECORD");
            auto value = serialization::JsonRecord::FromJsonValue<T>(*json);
            return value ? std::make_shared<const T>(std::move(*value)) : nullptr;
        }
    }
}

}  // namespace kq::lib::assetbundles
