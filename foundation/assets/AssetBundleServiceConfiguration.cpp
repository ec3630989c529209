/*
 * Reads the bundle service settings from JSON and derives the values other code asks for.
 * LoadFromResources reads the file and passes its text to FromJson, which yields a complete
 * configuration or an error; on either kind of failure the caller still gets a usable object, made
 * of the defaults. IsAcceptedEndpoint stands apart and judges an endpoint purely by its text, with
 * no network access.
 */
#include "foundation/assets/AssetBundleServiceConfiguration.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/assets/AssetBundleUtils.hpp"
#include "foundation/files/FileRead.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {
namespace {

// A missing or null member leaves the field at its default. A value of the wrong type throws,
// which FromJson turns into a failure of the whole text.
template <class T>
void ReadMember(const nlohmann::json& json, const char* name, T& field) {
    const auto it = json.find(name);
    if (it != json.end() && !it->is_null()) field = it->get<T>();
}

// rfind with position 0 can match only at the very start, so the rest of the text is not searched.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string AssetBundleServiceConfiguration::AmazonS3Url() const {
    if (!amazonS3Url.empty() && amazonS3Url.back() == '/') return amazonS3Url.substr(0, amazonS3Url.size() - 1);
    return amazonS3Url;
}

std::int64_t AssetBundleServiceConfiguration::MaxAssetBundleCacheSizeInBytes() const {
    if (maxAssetBundleCacheSizeInMB <= 0) return 0;
    // The product is computed in 64 bits: 4096 MB gives 4294967296, which a 32-bit integer could
    // not hold. Zero and negative settings have already returned 0.
    return static_cast<std::int64_t>(maxAssetBundleCacheSizeInMB) * 1048576LL;
}

std::vector<std::string> AssetBundleServiceConfiguration::BundlesToCheckOnlineOnTheFirstLoad() const {
    std::vector<std::string> names;
    for (AssetBundleEnum bundle : bundlesToCheckOnlineOnTheFirstLoad) names.emplace_back(AssetBundleName(bundle));
    return names;
}

// All or nothing: values go into a local object that is returned only if every step succeeds. The
// error text is written on failure alone, and error may be null.
std::optional<AssetBundleServiceConfiguration> AssetBundleServiceConfiguration::FromJson(const std::string& text,
                                                                                        std::string* error) {
    try {
        const auto json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        AssetBundleServiceConfiguration config;
        ReadMember(json, "amazonS3Url", config.amazonS3Url);
        ReadMember(json, "AmazonS3BucketName", config.AmazonS3BucketName);
        ReadMember(json, "maxAssetBundleCacheSizeInMB", config.maxAssetBundleCacheSizeInMB);
        ReadMember(json, "ConsecutiveLoads", config.ConsecutiveLoads);
        ReadMember(json, "MaxNumberOfRetries", config.MaxNumberOfRetries);
        ReadMember(json, "LoadFromStreamingAssetsInDevEnvironment", config.LoadFromStreamingAssetsInDevEnvironment);
        const auto bundles = json.find("bundlesToCheckOnlineOnTheFirstLoad");
        if (bundles != json.end() && bundles->is_array()) {
            // A present array replaces the default list, so an empty array means no bundles; a
            // missing or non-array member keeps the default.
            config.bundlesToCheckOnlineOnTheFirstLoad.clear();
            for (const auto& value : *bundles) {
                // Numbers outside the range of kAllAssetBundles are skipped, but an element that
                // is not a number throws and rejects the whole configuration.
                const int index = value.get<int>();
                if (index < 0 || index >= static_cast<int>(kAllAssetBundles.size())) continue;  // no bundle of that value
                config.bundlesToCheckOnlineOnTheFirstLoad.push_back(static_cast<AssetBundleEnum>(index));
            }
        }
        return config;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Never reports failure to the caller: an unreadable file and malformed JSON each log an error and
// give the defaults.
AssetBundleServiceConfiguration AssetBundleServiceConfiguration::LoadFromResources(const std::string& resourcesFolder) {
    const auto path = std::filesystem::path(resourcesFolder) / AssetBundleUtils::ASSET_BUNDLE_SERVICE_CONFIG_FILENAME;
    std::string error;
    const std::optional<std::string> text = ReadFileText(path.string(), FileReadLimits::kSmallJson, error);
    if (!text) {
        engine::Log::Error("No " + std::string(AssetBundleUtils::ASSET_BUNDLE_SERVICE_CONFIG_BASE_FILENAME) + " in " +
                           resourcesFolder + " (" + error + "); using the defaults");
        return {};
    }
    auto config = FromJson(*text, &error);
    if (!config) {
        engine::Log::Error("Failed to read " + path.string() + ": " + error + "; using the defaults");
        return {};
    }
    return *config;
}

bool IsAcceptedEndpoint(const std::string& endpoint) {
    if (StartsWith(endpoint, "https://") && endpoint.size() > 8) return true;
    if (StartsWith(endpoint, "objectstore://")) return true;
    if (!StartsWith(endpoint, "http://")) return false;
    std::string host = endpoint.substr(7);
    host = host.substr(0, host.find('/'));
    // The bracketed IPv6 form is handled first, because cutting at the first colon would reduce
    // "[::1]:9000" to "[".
    if (StartsWith(host, "[::1]")) host = "[::1]";
    else host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace kq::lib::assetbundles
