#pragma once
// Registers the engine-helper components under the class names scene data uses:
// "KQ.Lib.Utils.PrefabImporter" (spawnTime) and "KQ.Lib.Utils.SetCameraTransparencySorting"
// (sortMode, sortVector).
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::lib::utils {

void RegisterEngineComponents(engine::ComponentRegistry& registry);

}  // namespace kq::lib::utils
