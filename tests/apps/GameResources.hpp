#pragma once
// The game's resources folder (what it reads before any bundle is ready: the loading screen, the
// overlays, the bootstrap storyboard) beside an app-files folder that holds no bundle, for a
// project context made while it lives: the start-up's first step fails as without app files, but
// the covering screens have their templates.
#include <filesystem>
#include <string>

#include "platform/engine/Application.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace appstest {

class ResourcesWithoutBundles {
public:
    ResourcesWithoutBundles() : appFiles_(engine::Application::AppFilesPath()) {
        std::filesystem::copy(std::filesystem::path(QB_SOURCE_DIR) / "content" / "resources",
                              std::filesystem::path(folder_.Path()) / "resources");
        engine::Application::SetAppFilesPath((std::filesystem::path(folder_.Path()) / "appfiles").string());
    }
    ~ResourcesWithoutBundles() { engine::Application::SetAppFilesPath(appFiles_); }
    ResourcesWithoutBundles(const ResourcesWithoutBundles&) = delete;
    ResourcesWithoutBundles& operator=(const ResourcesWithoutBundles&) = delete;

    std::filesystem::path Resources() const { return std::filesystem::path(folder_.Path()) / "resources"; }

private:
    testing_support::TempFolder folder_;
    std::string appFiles_;
};

}  // namespace appstest
