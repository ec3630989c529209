/*
 * Finds the app files for a run and lets a web client answer from an in-process object store when
 * the configured endpoint uses the embedded scheme.
 */
#include "apps/EmbeddedStore.hpp"

#include <filesystem>
#include <memory>

#include "foundation/assets/AssetBundleServiceConfiguration.hpp"
#include "platform/engine/Application.hpp"
#include "services/objectstore/ObjectStore.hpp"

namespace fs = std::filesystem;

namespace {
constexpr const char* kEmbeddedScheme = "objectstore://";
}

void FindAppFiles() {
    std::error_code ec;
    // An app files folder that already has its linux part is kept.
    if (fs::exists(fs::path(engine::Application::AppFilesPath()) / "linux", ec)) return;
#ifdef QB_APP_FILES_DIR
    engine::Application::SetAppFilesPath(QB_APP_FILES_DIR);
#endif
}

void MountEmbeddedObjectStore(net::WebClient& client, const std::string& resourcesFolder) {
    const auto configuration = kq::lib::assetbundles::AssetBundleServiceConfiguration::LoadFromResources(resourcesFolder);
    const std::string endpoint = configuration.AmazonS3Url();
    // Matches the scheme only at the start; any other endpoint leaves the client unchanged.
    if (endpoint.rfind(kEmbeddedScheme, 0) != 0) return;
    client.Mount(endpoint,
                 std::make_shared<kq::qb::services::ObjectStore>(endpoint.substr(std::string(kEmbeddedScheme).size())));
}
