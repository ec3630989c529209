#pragma once
// The aim line's scene views, driven by the aim-line manager:
// - AimLineSegmentView: one straight piece of the drawn line, on an object with a line renderer.
// - AimLineView: the aiming effect at the launcher (at the root of the "AimLine" template): turned
//   towards the first leg, tinted in the shot's colour, with the trail of the line type and the
//   swirl of power-up shots; its trail intensity fades in and out ("_Intensity" on the trail
//   meshes, the alpha of the background glow). Its segment views are those below it, in order.
// - AimLinePointView: the point effect at a bounce or at the end of the path ("AimLinePoint").
// - AimLineViewFactory: makes the two templates through the asset factory.
// Materials are asset names looked up in the texture library; an unknown name leaves none.
#include <functional>
#include <string>
#include <vector>

#include "level/headless/INamedTemplateFactory.hpp"
#include "level/presentation/IAimLineView.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace kq::qb::bubbleshooter {

class AimLineSegmentView final : public engine::Component, public ILineSegmentView {
public:
    // The line renderer on the same object, looked up on first use and kept.
    render::LineRenderer* LineRenderer();

    void InitLineSegment() override;
    void ResetLineSegment() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void SetLinePoints(engine::Vector3 startPosition, engine::Vector3 endPosition, float startWidth, float endWidth,
                       engine::Color startColor, engine::Color endColor) override;
    void UpdateMaterial(const std::string& material) override;

private:
    void Clear();

    render::LineRenderer* lineRenderer_ = nullptr;
};

class AimLineView final : public engine::Component, public IAimLineView {
public:
    // Template fields, in declaration order.
    engine::Transform* hopperRoot = nullptr;
    engine::Transform* aimRoot = nullptr;
    engine::Transform* trailRoot = nullptr;
    render::SpriteRenderer* backgroundGlow = nullptr;
    render::ParticleSystem* swirlVfx = nullptr;
    std::vector<render::ParticleSystem*> tintedVfx;
    std::vector<render::Renderer*> vfxTrails;
    float vfxTrailFadeDuration = 0.0f;
    std::vector<std::function<void()>> onToggleOn;
    std::vector<std::function<void()>> onToggleOff;
    float vfxTrailFadeFactor = 0.0f;

    // Places both roots at position and turns aimRoot's forward axis towards target, with the
    // world's forward axis (0, 0, 1) as the up hint. A target at the position keeps the turn.
    void AimAt(engine::Vector3 position, engine::Vector3 target) override;
    // The solid colour as the start colour of every tinted particle system.
    void SetVfxColor(engine::Color color) override;
    // A material shows the trail root and goes to every trail renderer; none hides the root.
    void SetTrail(const std::string& trailMaterial) override;
    void SetSwirl(bool isActive) override;
    // The switch-on or switch-off event, then ToggleTrails.
    void Toggle(bool isActive) override;
    // A new fade of the trail factor to 1 or 0 over vfxTrailFadeDuration, alongside any still
    // running; each update writes the factor as "_Intensity" to the trails and as the glow's alpha.
    void ToggleTrails(bool isActive);
    std::vector<ILineSegmentView*> LineSegments() override;

private:
    void ApplyTrailFactor(float factor, render::MaterialPropertyBlock& block);
};

class AimLinePointView final : public engine::Component, public IAimLinePointView {
public:
    void SetActive(bool active) override;
    void SetPosition(engine::Vector3 position) override;
    // Tints the sprites and the particles' start colour of the point and its children.
    void SetColor(engine::Color color) override;
};

class AimLineViewFactory final : public IAimLineViewFactory {
public:
    using Inject = di::Deps<INamedTemplateFactory&>;
    using Interfaces = di::Interfaces<IAimLineViewFactory>;
    explicit AimLineViewFactory(INamedTemplateFactory& assetFactory) : assetFactory_(assetFactory) {}

    // The template's instance at the scene's root; null (logged, the instance removed) when the
    // template is unknown or has no view at its root.
    IAimLineView* CreateAimLine(const std::string& prefab) override;
    IAimLinePointView* CreatePoint(const std::string& prefab) override;

private:
    template <class View>
    View* Create(const std::string& prefab);

    INamedTemplateFactory& assetFactory_;
};

// "KQ.QB.BubbleShooter.AimLineSegmentView", "KQ.QB.BubbleShooter.AimLinePointView" (no fields) and
// "KQ.QB.BubbleShooter.AimLineView": fields vfxTrailFadeDuration, vfxTrailFadeFactor; references
// hopperRoot, aimRoot, trailRoot, backgroundGlow, swirlVfx {"ref": path}, tintedVfx and vfxTrails
// [{"ref"}, ...]; onToggleOn and onToggleOff as wired calls. RegisterSceneViewComponents calls it.
void RegisterAimLineComponents(engine::ComponentRegistry& registry);

}  // namespace kq::qb::bubbleshooter
