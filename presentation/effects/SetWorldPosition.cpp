/*
 * Writes a position into a shader vector through a property block, either once or again before
 * each camera draws. Setup chooses between the two and replaces whatever an earlier Setup
 * installed. In the per-camera case the hooks call Write with a converted point, and Unhook
 * removes them on the next Setup or on destruction.
 */
#include "presentation/effects/SetWorldPosition.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/render/CanvasProjection.hpp"
#include "platform/render/Shader.hpp"

namespace kq::qb::bubbleshooter {

engine::Vector3 SetWorldPosition::CanvasToWorldPosition(engine::Vector3 point, const render::Camera* sourceCamera,
                                                        const render::Camera* targetCamera) {
    return render::CanvasToWorldPosition(point, sourceCamera, targetCamera);
}

render::Renderer* SetWorldPosition::Renderer() {
    if (!cachedRenderer_) cachedRenderer_ = engine::ObjectRef<render::Renderer>(GetGameObject().GetComponent<render::Renderer>());
    return cachedRenderer_.Get();
}

void SetWorldPosition::Write(engine::Vector3 world) {
    materialPropertyBlock_.SetVector(shaderPropertyId_, {world.x, world.y, world.z, 0.0f});
    if (render::Renderer* renderer = Renderer()) renderer->SetPropertyBlock(materialPropertyBlock_);
}

void SetWorldPosition::Unhook() {
    for (auto& [camera, id] : hooks_) {
        // Hooks capture this component, so they must be off every living camera before it goes
        // away.
        if (camera) camera->RemovePreDrawHook(id);
    }
    hooks_.clear();
}

void SetWorldPosition::Setup(const std::string& propertyName, engine::Vector3 inputPosition,
                             render::Camera* sourceCamera) {
    Unhook();
    cam_ = engine::ObjectRef<render::Camera>(sourceCamera);
    position_ = inputPosition;
    shaderPropertyId_ = render::Shader::PropertyToID(propertyName);
    // A fresh block drops the value stored under the property name of an earlier Setup.
    materialPropertyBlock_ = render::MaterialPropertyBlock{};
    if (sourceCamera == nullptr) {
        Write(position_);
        return;
    }
    // Before each camera draws, the point is mapped into that camera's world.
    for (render::Camera* camera : render::Camera::AllCameras()) {
        // The camera list is read once: a camera created later gets no hook until Setup runs
        // again.
        const int id = camera->AddPreDrawHook([this](render::Camera& drawing) {
            // Once the source camera is gone nothing is written, and the renderer keeps its last
            // value.
            if (cam_) Write(CanvasToWorldPosition(position_, cam_.Get(), &drawing));
        });
        hooks_.emplace_back(engine::ObjectRef<render::Camera>(camera), id);
    }
}

}  // namespace kq::qb::bubbleshooter
