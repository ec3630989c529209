#pragma once
// The dimming's camera post effect: while enabled, the picture its camera has drawn so far is
// copied through its material (the Dimming program multiplies it by "_DimmingColor"). The
// material instance is a private copy made on first use.
#include <memory>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"

namespace kq::qb::bubbleshooter {

class ScreenDimmingPostFx final : public engine::Component, public render::IPostEffect {
public:
    // The material it copies through; a Dimming material multiplying the picture by default.
    void SetMaterial(render::MaterialHandle material) {
        material_ = std::move(material);
        instance_.reset();
    }
    // Writes the colour into the instance's "_DimmingColor".
    void SetColor(engine::Color color);
    engine::Color DimmingColor() const;

    void OnRenderImage(render::Camera& camera, render::PostEffectPass& pass) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    render::Material& Instance();

    render::MaterialHandle material_;
    std::unique_ptr<render::Material> instance_;
    render::Camera* camera_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter
