#include "apps/standins/UiStandIns.hpp"

#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"

namespace kq::standins {

void EnvironmentManager::Initialize() {
    // Once per metagame visit: the camera goes with the scene it was made in.
    if (camera_.Get() != nullptr) return;
    engine::GameObject& object = scenes_.CreateObject(kCameraName);
    auto& camera = object.AddComponent<render::Camera>();
    const auto& facts = engine::Device::Facts();
    camera.SetPixelSize(facts.ScreenWidth, facts.ScreenHeight);
    camera.SetCullingMask(0);  // no layer of the world is drawn yet
    camera.SetDepth(-1.0f);    // beneath every screen's camera
    camera.SetClearFlags(render::CameraClearFlags::SolidColor);
    camera_ = engine::ObjectRef<render::Camera>(&camera);
    if (captures_ != nullptr) object.AddComponent<::qb::ui::framework::CaptureCamera>().Construct(*captures_);
}

}  // namespace kq::standins
