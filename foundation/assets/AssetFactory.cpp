/*
 * Turns asset names into configuration objects, templates and scene objects. A configuration asset
 * goes from text to ordered JSON to a new object of a registered class, and is injected as the
 * last step. Creating by name first fetches the template and then hands it to the overloads that
 * take one, which build through a new instantiator each time. A failed lookup or read comes back
 * as null or nothing.
 */
#include "foundation/assets/AssetFactory.hpp"

#include "foundation/registry/RegisterInjectable.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::lib::assetbundles {

// The registry is looked up once and held by reference, so it must outlive the factory, as must
// the container and the bundle service.
AssetFactory::AssetFactory(di::Container& container, AssetBundleService& bundles)
    : container_(container), bundles_(bundles), registry_(registry::BoundRegistry(container)) {}

std::optional<serialization::Json> AssetFactory::ReadJson(const std::string& assetName) const {
    // The text is parsed here rather than taken from the bundle's parsed form, so that objects
    // keep their members in authored order.
    const auto text = Find<TextAsset>(assetName);
    if (!text) return std::nullopt;
    // The last argument turns exceptions off, so bad text comes back as a discarded value, which
    // the next line tests.
    auto json = serialization::Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Error("Asset '" + assetName + "' is not valid JSON");
        return std::nullopt;
    }
    return json;
}

// Creates the object by its registered class name and then fills it; when the read fails, the
// half-filled object is dropped. The caller's entry decides the real class, and GetAsset<T> relies
// on that: it finds the entry by T's type id and casts the result to T without a check.
std::shared_ptr<configuration::IConfiguration> AssetFactory::ReadConfiguration(
    const std::string& assetName, const registry::ClassRegistry::Entry& entry, const serialization::Json& json) const {
    auto config = registry_.Create<configuration::IConfiguration>(entry.FullName);
    if (!config) return nullptr;
    std::string error;
    if (!registry_.Read<configuration::IConfiguration>(json, *config, error)) {
        engine::Log::Error("Asset '" + assetName + "' cannot be read as " + entry.FullName + ": " + error);
        return nullptr;
    }
    return config;
}

std::shared_ptr<configuration::IConfiguration> AssetFactory::GetAsset(const std::string& assetName) {
    if (assetName.empty()) return nullptr;
    const auto json = ReadJson(assetName);
    if (!json) return nullptr;
    const registry::ClassRegistry::Entry* entry = registry_.FindAsset(assetName);
    if (entry == nullptr) {
        engine::Log::Error("Asset '" + assetName + "' is no configuration asset: no configuration class is registered for it");
        return nullptr;
    }
    auto config = ReadConfiguration(assetName, *entry, *json);
    // Injected after the read, when the members from the asset are already in place. Only this
    // overload injects; GetAsset<T> returns its object without it.
    if (config) di::MemberInjectors::Inject(container_, *config);
    return config;
}

// Starts from the parsed JsonAsset, unlike ReadJson, and builds a new template on each call, as
// the factory keeps none.
std::shared_ptr<const engine::Template> AssetFactory::GetTemplate(const std::string& assetName) const {
    const auto json = Find<JsonAsset>(assetName);
    if (!json) return nullptr;
    auto prefab = engine::Template::FromJson(*json, assetName);
    return prefab ? std::make_shared<const engine::Template>(std::move(*prefab)) : nullptr;
}

// Both engine services are resolved on each call and not in the constructor, so a factory can
// exist before they are needed. The callback captures this factory, so the instantiator must not
// outlive it; the calls below use it as a temporary.
engine::TemplateInstantiator AssetFactory::Instantiator() {
    return engine::TemplateInstantiator(container_.Resolve<engine::SceneManager>(),
                                        container_.Resolve<engine::ComponentRegistry>(),
                                        [this](engine::Component& component) {
                                            di::MemberInjectors::Inject(container_, component);
                                        });
}

engine::GameObject* AssetFactory::Instantiate(const std::string& assetName, engine::Transform* parent) {
    const auto prefab = GetAsset<engine::Template>(assetName);
    // The local shared pointer keeps the template alive during the copy. Without a template
    // nothing is created, which is why the overloads by name return a pointer and those taking a
    // template a reference.
    return prefab ? &Instantiate(*prefab, parent) : nullptr;
}

engine::GameObject* AssetFactory::Instantiate(const std::string& assetName, engine::Vector3 position,
                                              engine::Quaternion rotation, engine::Transform* parent) {
    const auto prefab = GetAsset<engine::Template>(assetName);
    return prefab ? &Instantiate(*prefab, position, rotation, parent) : nullptr;
}

engine::GameObject& AssetFactory::Instantiate(const engine::Template& prefab, engine::Transform* parent) {
    return Instantiator().Instantiate(prefab, parent);
}

engine::GameObject& AssetFactory::Instantiate(const engine::Template& prefab, engine::Vector3 position,
                                              engine::Quaternion rotation, engine::Transform* parent) {
    return Instantiator().Instantiate(prefab, position, rotation, parent);
}

}  // namespace kq::lib::assetbundles
