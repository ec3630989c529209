/*
 * Copies the sort mode and axis to the camera on the same object during Awake, so both fields must
 * be set before then; without a camera it only logs a warning.
 */
#include "foundation/engine/SetCameraTransparencySorting.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::utils {

void SetCameraTransparencySorting::Awake() {
    auto* camera = GetGameObject().GetComponent<render::Camera>();
    if (camera == nullptr) {
        engine::Log::Warning("SetCameraTransparencySorting on \"" + GetGameObject().Name() + "\" has no camera");
        return;
    }
    camera->SetTransparencySortMode(sortMode);
    camera->SetTransparencySortAxis(sortVector);
}

}  // namespace kq::lib::utils
