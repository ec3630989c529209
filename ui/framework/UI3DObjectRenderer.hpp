#pragma once
// One 3D object drawn by a camera of its own into a texture that a raw image of the interface
// shows. The texture has the pixel size of the image's rectangle on the screen; the camera sees
// only the object's layer and draws only when asked (Render draws one frame, then the camera is
// off again).
#include <memory>

#include "foundation/engine/EngineLayer.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "ui/framework/DisplayWidgets.hpp"
#include "ui/framework/TemplateFactory.hpp"

namespace qb::ui::framework {

class UI3DObjectRenderer : public engine::Component {
public:
    // Shown from the start when set (not owned).
    const engine::Template* initialTemplate = nullptr;
    // The layer of the shown object and the only one the camera sees.
    kq::lib::utils::EngineLayer layer;
    RenderTextureOptions renderTextureOptions;

    void Construct(TemplateFactory factory) { factory_ = std::move(factory); }
    // The camera that draws the object; it is turned off until Render asks for a frame.
    void SetCamera(render::Camera* camera);
    render::Camera* RenderCamera() const { return camera_.Get(); }
    // Where the shown object is made.
    void SetContainer(engine::Transform* container);

    // Once: a texture of the rectangle's whole-pixel size on the screen, shown by the raw image
    // and drawn by the camera, which sees only the layer.
    void Initialize();
    bool IsInitialized() const { return texture_ != nullptr; }
    // Initializes, despawns, and makes the template under the container at its origin, without
    // rotation, on the layer; null without an asset factory or container.
    engine::GameObject* Spawn(const engine::Template& source);
    // Destroys everything under the container.
    void Despawn();
    // Draws one frame of the camera into the texture, when it has one.
    void Render();

    const std::shared_ptr<render::RenderTexture>& Texture() const { return texture_; }
    engine::GameObject* Shown() const { return shown_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    TemplateFactory factory_;
    engine::ObjectRef<render::Camera> camera_;
    engine::ObjectRef<engine::GameObject> container_;
    engine::ObjectRef<::ui::RectTransform> rectTransform_;
    engine::ObjectRef<::ui::RawImage> rawImage_;
    engine::ObjectRef<::ui::Canvas> parentCanvas_;
    std::shared_ptr<render::RenderTexture> texture_;
    engine::ObjectRef<engine::GameObject> shown_;
    int hook_ = 0;
};

}  // namespace qb::ui::framework
