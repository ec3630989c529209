/*
 * Finds configurations by short class name, looking at title data first, then loaded assets, then
 * the asset source. Title data arrives by signal and is turned into whole objects at once, so a
 * later lookup only reads a map. Lookup hands out the maps' own shared objects, so callers asking
 * for the same name get the same one until it is replaced or Reset runs.
 */
#include "foundation/configuration/ConfigsProvider.hpp"

#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::configuration {

ConfigsProvider::ConfigsProvider(IAssetSource& assetFactory, di::SignalBus& signalBus,
                                 const registry::ClassRegistry& registry)
    : registry_(registry), assetFactory_(assetFactory), signalBus_(signalBus) {
    signalBus_.Subscribe<backend::TitleDataReceivedSignal>(this, &ConfigsProvider::OnTitleDataReceived);
}

ConfigsProvider::~ConfigsProvider() {
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<backend::TitleDataReceivedSignal>(this, &ConfigsProvider::OnTitleDataReceived);
    }
}

std::string ConfigsProvider::ShortNameOf(registry::TypeId type) const {
    const std::string* fullName = registry_.NameOf(type);
    if (fullName == nullptr) throw std::logic_error(std::string("unregistered configuration class ") + type.name());
    // With "a.b.Prices" the last dot is at 3, so the result is "Prices". Both maps use this short
    // form, so classes that differ only in namespace would share an entry.
    const auto dot = fullName->rfind('.');
    return dot == std::string::npos ? *fullName : fullName->substr(dot + 1);
}

std::shared_ptr<IConfiguration> ConfigsProvider::GetConfiguration(registry::TypeId type, bool isAssetClass) {
    return Lookup(ShortNameOf(type), type, isAssetClass);
}

std::shared_ptr<IConfiguration> ConfigsProvider::Lookup(const std::string& name, registry::TypeId type,
                                                        bool isAssetClass) {
    // Title data has to come first, since for an asset class its object was already built on top
    // of the asset.
    if (const auto* online = onlineConfigs_.Find(name)) return *online;
    if (const auto* cached = configsCache_.Find(name)) return *cached;
    if (isAssetClass) {
        if (auto loaded = LoadConfig(name, type)) return loaded;
    }
    engine::Log::Error(Format(NotFoundError, name));
    return nullptr;
}

std::shared_ptr<IConfiguration> ConfigsProvider::LoadConfig(const std::string& name, registry::TypeId type) {
    auto asset = assetFactory_.GetAsset(name);
    // The type must match exactly; a mismatch is not cached, so the next request asks the source
    // again.
    if (!asset || registry::TypeIdOfObject(*asset) != type) return nullptr;
    configsCache_.Set(name, asset);
    return asset;
}

std::shared_ptr<IConfiguration> ConfigsProvider::Copy(const IConfiguration& config) const {
    // Going through the object's own type id copies the derived class, not just the interface.
    const std::string* fullName = registry_.NameOf(registry::TypeIdOfObject(config));
    const auto written = registry_.Write<IConfiguration>(config);
    auto copy = fullName ? registry_.Create<IConfiguration>(*fullName) : nullptr;
    std::string error;
    if (!written || !copy || !registry_.Read<IConfiguration>(*written, *copy, error)) {
        throw std::logic_error("configuration class " + (fullName ? *fullName : "?") + " cannot be copied " + error);
    }
    return copy;
}

void ConfigsProvider::Reset() {
    configsCache_.Clear();
    onlineConfigs_.Clear();
}

void ConfigsProvider::OnTitleDataReceived(const backend::TitleDataReceivedSignal& signal) {
    for (const auto& [key, text] : signal.TitleData()) {
        const auto* entry = registry_.Find(key);
        if (entry == nullptr || entry->Root != registry::TypeIdOf<IConfiguration>()) continue;  // not configuration
        const auto json = serialization::Json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            engine::Log::Error("Title data " + key + " skipped: the value is not valid JSON");
            continue;
        }
        std::shared_ptr<IConfiguration> config = registry_.Create<IConfiguration>(entry->FullName);
        if (!config) continue;
        const std::string shortName = ShortNameOf(entry->Type);
        if (dynamic_cast<const IAssetConfiguration*>(config.get()) != nullptr) {
            // Start from the authored asset, loading it first if nobody asked for it yet, so that
            // the result does not depend on when the title data arrives.
            const auto* cached = configsCache_.Find(shortName);
            const auto asset = cached ? *cached : LoadConfig(shortName, entry->Type);
            // The values are read into a copy, as the cached asset must stay as authored for the
            // next title data.
            if (asset) config = Copy(*asset);
        }
        std::string error;
        // A failed read drops the new object, and an earlier configuration of that name stays in
        // use.
        if (!registry_.Read<IConfiguration>(json, *config, error)) {
            engine::Log::Error("Title data " + key + " skipped: " + error);
            continue;
        }
        // Callers holding the earlier object keep it unaltered; only later lookups see the new
        // one.
        onlineConfigs_.Set(shortName, std::move(config));
    }
}

}  // namespace kq::lib::configuration
