/*
 * Tints a camera's picture by copying it through a private material that holds the colour.
 * Enabling attaches the effect to the camera on the same object and disabling detaches it, while
 * the colour can be set in either state.
 */
#include "presentation/effects/ScreenDimmingPostFx.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/render/FrameRenderer.hpp"
#include "platform/render/Shader.hpp"

namespace kq::qb::bubbleshooter {
namespace {
int DimmingColorId() {
    static const int id = render::Shader::PropertyToID("_DimmingColor");
    return id;
}
}  // namespace

render::Material& ScreenDimmingPostFx::Instance() {
    // Copying keeps colour writes out of the shared material. SetMaterial drops the copy, so a
    // colour set earlier is lost until SetColor is called again.
    if (!instance_) {
        instance_ = material_ ? std::make_unique<render::Material>(*material_)
                              : std::make_unique<render::Material>(render::ProgramId::Dimming, render::BlendMode::Multiply);
    }
    return *instance_;
}

void ScreenDimmingPostFx::SetColor(engine::Color color) { Instance().Values().SetColor(DimmingColorId(), color); }

engine::Color ScreenDimmingPostFx::DimmingColor() const {
    if (!instance_) return engine::Color::White();
    return instance_->Values().GetColor(DimmingColorId()).value_or(engine::Color::White());
}

void ScreenDimmingPostFx::OnRenderImage(render::Camera&, render::PostEffectPass& pass) { pass.Blit(Instance()); }

void ScreenDimmingPostFx::OnEnable() {
    camera_ = GetGameObject().GetComponent<render::Camera>();
    if (camera_ != nullptr) camera_->AddPostEffect(*this);
}

void ScreenDimmingPostFx::OnDisable() {
    // Detaches from the camera remembered by OnEnable, so both calls act on the same one.
    if (camera_ != nullptr) camera_->RemovePostEffect(*this);
    camera_ = nullptr;
}

}  // namespace kq::qb::bubbleshooter
