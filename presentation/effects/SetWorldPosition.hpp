#pragma once
// Feeds a world position into a shader vector of the renderer on its object: a fixed one, or a
// point seen by a UI camera, carried into the world of whichever camera is about to draw.
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Renderer.hpp"

namespace kq::qb::bubbleshooter {

class SetWorldPosition final : public engine::Component {
public:
    // Without a camera the position is written at once; with one, before every camera's draw.
    void Setup(const std::string& propertyName, engine::Vector3 inputPosition, render::Camera* sourceCamera);

    // The screen point of `point` seen by the source camera, back in the world of the target
    // camera at the absolute z of the target camera's position.
    static engine::Vector3 CanvasToWorldPosition(engine::Vector3 point, const render::Camera* sourceCamera,
                                                 const render::Camera* targetCamera);

    // The renderer on the same object, looked up once and kept while it lives.
    render::Renderer* Renderer();

protected:
    void OnDestroy() override { Unhook(); }

private:
    void Write(engine::Vector3 world);
    void Unhook();

    int shaderPropertyId_ = 0;
    engine::Vector3 position_;
    engine::ObjectRef<render::Camera> cam_;
    render::MaterialPropertyBlock materialPropertyBlock_;
    engine::ObjectRef<render::Renderer> cachedRenderer_;
    // Cameras this object's pre-draw hook sits on.
    std::vector<std::pair<engine::ObjectRef<render::Camera>, int>> hooks_;
};

}  // namespace kq::qb::bubbleshooter
