#include "foundation/engine/EngineComponents.hpp"

#include "foundation/engine/PrefabImporter.hpp"
#include "foundation/engine/SetCameraTransparencySorting.hpp"
#include "platform/engine/JsonFields.hpp"

namespace kq::lib::utils {

void RegisterEngineComponents(engine::ComponentRegistry& registry) {
    // The template to spawn is an asset; the scene's asset lookup gives it through SetPrefab.
    registry.Register<PrefabImporter>("KQ.Lib.Utils.PrefabImporter", [](PrefabImporter& p, const nlohmann::json& f) {
        engine::ReadField(f, "spawnTime", p.spawnTime);
    });
    registry.Register<SetCameraTransparencySorting>(
        "KQ.Lib.Utils.SetCameraTransparencySorting", [](SetCameraTransparencySorting& s, const nlohmann::json& f) {
            engine::ReadField(f, "sortMode", s.sortMode);
            engine::ReadField(f, "sortVector", s.sortVector);
        });
}

}  // namespace kq::lib::utils
