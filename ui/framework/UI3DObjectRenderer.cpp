/*
 * Draws a 3D object into a texture sized to a canvas rectangle and shows it through the raw image
 * on the same game object. Spawn sets up the texture once through Initialize, empties the
 * container and puts the new object on the one layer the camera draws. Spawning does not draw: the
 * camera stays off until Render switches it on, and a hook run before the draw switches it off
 * again. A caller therefore asks for a new picture whenever the object has changed.
 */
#include "ui/framework/UI3DObjectRenderer.hpp"

#include <cmath>

#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace qb::ui::framework {

void UI3DObjectRenderer::SetContainer(engine::Transform* container) {
    container_ = container != nullptr ? container->GetGameObject().Ref() : engine::ObjectRef<engine::GameObject>();
}

void UI3DObjectRenderer::SetCamera(render::Camera* camera) {
    camera_ = engine::ObjectRef<render::Camera>(camera);
    if (camera != nullptr) camera->SetEnabled(false);
}

void UI3DObjectRenderer::Awake() {
    rawImage_ = engine::ObjectRef<::ui::RawImage>(GetGameObject().GetComponent<::ui::RawImage>());
    parentCanvas_ = engine::ObjectRef<::ui::Canvas>(GetGameObject().GetComponentInParent<::ui::Canvas>(true));
    rectTransform_ = engine::ObjectRef<::ui::RectTransform>(GetGameObject().GetComponent<::ui::RectTransform>());
    if (render::Camera* camera = camera_.Get()) camera->SetEnabled(false);
}

// An initial template replaces whatever the container holds, since Spawn empties it first. Without
// one, children already there are kept and only moved to the layer; with an empty container, setup
// waits for the first Spawn.
void UI3DObjectRenderer::Start() {
    if (initialTemplate != nullptr) {
        Spawn(*initialTemplate);
        return;
    }
    engine::GameObject* container = container_.Get();
    if (container != nullptr && !container->Children().empty()) {
        Initialize();
        kq::lib::utils::LayerUtils::SetLayerRecursively(*container, layer);
    }
}

void UI3DObjectRenderer::Initialize() {
    if (IsInitialized()) return;
    ::ui::RectTransform* rect = rectTransform_.Get();
    // Falls back to a direct lookup when the references are not set, as when Spawn is called
    // before Awake.
    if (rect == nullptr) rect = GetGameObject().GetComponent<::ui::RectTransform>();
    ::ui::Canvas* canvas = parentCanvas_.Get();
    if (canvas == nullptr) canvas = GetGameObject().GetComponentInParent<::ui::Canvas>(true);
    if (rect == nullptr || canvas == nullptr) {
        engine::Log::Error("The 3D object view \"" + GetGameObject().Name() + "\" is not on a rectangle of a canvas");
        return;
    }
    // The rectangle's corners on whole screen pixels, from an up-to-date layout (a page shown
    // this frame has not been laid out yet).
    canvas->Layout();
    const engine::Rect screen = canvas->ScreenRectOf(*rect);
    // Edges are rounded, not the size, so the texture matches the pixels covered: x 10.4 and width
    // 20.3 give edges 10 and 31, so 21 pixels, where rounding the width would give 20.
    const float left = std::round(screen.x), bottom = std::round(screen.y);
    const float right = std::round(screen.x + screen.width), top = std::round(screen.y + screen.height);
    render::RenderTextureDescriptor descriptor;
    descriptor.format = renderTextureOptions.Format();
    descriptor.depthBits = static_cast<int>(renderTextureOptions.DepthBuffer());
    descriptor.antiAliasing = static_cast<int>(renderTextureOptions.AntiAliasing());
    descriptor.wrapMode = renderTextureOptions.WrapMode();
    descriptor.filterMode = renderTextureOptions.FilterMode();
    descriptor.sRGB = true;
    descriptor.mipMaps = false;
    texture_ = std::make_shared<render::RenderTexture>(static_cast<int>(right - left), static_cast<int>(top - bottom), descriptor);
    if (::ui::RawImage* image = rawImage_.Get()) {
        image->SetEnabled(true);
        image->SetTexture(texture_->Pixels());
    }
    if (render::Camera* camera = camera_.Get()) {
        camera->SetTargetTexture(texture_);
        camera->SetPixelSize(texture_->Width(), texture_->Height());
        // A mask of this single layer, so layer 5 gives 32. The mask is built here only, so layer
        // has to be set before setup.
        camera->SetCullingMask(1 << (static_cast<int>(layer) & 31));
        // A camera asked to render draws one frame and is off again.
        hook_ = camera->AddPreDrawHook([](render::Camera& c) { c.SetEnabled(false); });
    }
}

engine::GameObject* UI3DObjectRenderer::Spawn(const engine::Template& source) {
    Initialize();
    // Must come before the factory call, because it destroys every child of the container. The old
    // object is thus gone even when the check below fails and null is returned.
    Despawn();
    engine::GameObject* container = container_.Get();
    if (!factory_ || container == nullptr) {
        engine::Log::Error("The 3D object view \"" + GetGameObject().Name() + "\" has no asset factory or container");
        return nullptr;
    }
    engine::GameObject& object = factory_(source, container->GetTransform());
    object.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    object.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    kq::lib::utils::LayerUtils::SetLayerRecursively(object, layer);
    shown_ = object.Ref();
    return &object;
}

void UI3DObjectRenderer::Despawn() {
    engine::GameObject* container = container_.Get();
    if (container == nullptr) return;
    for (const auto& child : container->Children()) {
        if (!child->DestroyRequested()) child->Manager().Destroy(*child);
    }
}

void UI3DObjectRenderer::Render() {
    render::Camera* camera = camera_.Get();
    // Until Initialize has given the camera a target, a request is dropped, not kept for later.
    if (camera == nullptr || camera->TargetTexture() == nullptr) return;
    camera->SetEnabled(true);
}

void UI3DObjectRenderer::OnDestroy() {
    if (render::Camera* camera = camera_.Get()) {
        if (hook_ != 0) camera->RemovePreDrawHook(hook_);
        // A target that someone else has since given the camera is left in place.
        if (camera->TargetTexture() == texture_) camera->SetTargetTexture(nullptr);
    }
    if (::ui::RawImage* image = rawImage_.Get()) image->SetTexture(nullptr);
    texture_.reset();
}

}  // namespace qb::ui::framework
