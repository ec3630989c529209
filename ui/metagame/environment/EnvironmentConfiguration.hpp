#pragma once
// The metagame world's settings (the asset "EnvironmentConfiguration" of the common configuration
// bundle): one scene part per main-screen panel, in panel order, the camera rig and the matcap
// texture of the world's materials. A part names its panel by the panel's class name, which is
// the panel's registry id; it is resolved through the closed component registry after loading.
#include <string>
#include <vector>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace qb::ui::metagame {

struct EnvironmentSceneControllerConfig {
    std::string Prefab;                // template carrying a BaseEnvironmentSceneController
    std::string serializedCanvasType;  // the panel's full class name as stored
    std::string canvasType;            // resolved from serializedCanvasType; empty: none

    const std::string& CanvasType() const { return canvasType; }
};
QB_JSON_RECORD(EnvironmentSceneControllerConfig, Prefab, serializedCanvasType)

struct EnvironmentConfiguration : kq::lib::configuration::IAssetConfiguration {
    static constexpr const char* FullName = "KQ.QB.UI.EnvironmentConfiguration";

    std::vector<EnvironmentSceneControllerConfig> sceneControllers;
    std::string cameraViewPrefab;
    std::string matcap;

    // Sets every part's canvasType from a non-empty serializedCanvasType that the registry knows;
    // a name it does not know leaves the type empty.
    void ResolveCanvasTypes(const engine::ComponentRegistry& registry) {
        for (auto& part : sceneControllers) {
            part.canvasType.clear();
            if (!part.serializedCanvasType.empty() && registry.Contains(part.serializedCanvasType))
                part.canvasType = registry.Find(part.serializedCanvasType)->fullName;
        }
    }
    // Before saving: the stored name follows a set type.
    void SerializeCanvasTypes() {
        for (auto& part : sceneControllers)
            if (!part.canvasType.empty()) part.serializedCanvasType = part.canvasType;
    }

    static void Register(kq::lib::registry::ClassRegistry& registry) {
        kq::lib::configuration::RegisterConfiguration<EnvironmentConfiguration>(registry, FullName);
    }
};
QB_JSON_RECORD(EnvironmentConfiguration, sceneControllers, cameraViewPrefab, matcap)

}  // namespace qb::ui::metagame
