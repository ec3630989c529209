/*
 * Draws the launcher's aim line in the scene: straight segments, the effect around the launcher
 * and the point markers, all built from named templates. The factory instantiates a template and
 * hands out the view at its root as an interface pointer, while the scene keeps the object itself.
 * From then on the caller pushes positions, colours and material names into the views, which pass
 * them to their renderers and particle systems. Trail brightness is the one value that changes
 * over time: a toggle starts a tween that writes a shared fade factor to the trails and the glow.
 */
#include "presentation/scene/AimLineViews.hpp"

#include <memory>

#include "foundation/engine/ShaderUtils.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

// ---- AimLineSegmentView ----

render::LineRenderer* AimLineSegmentView::LineRenderer() {
    // A failed lookup isn't remembered: while the pointer is null, each call searches again, and
    // callers must handle null.
    if (lineRenderer_ == nullptr) lineRenderer_ = GetGameObject().GetComponent<render::LineRenderer>();
    return lineRenderer_;
}

void AimLineSegmentView::Clear() {
    // Drops the points alone; widths, colours, material and the active flag stay as last set.
    if (render::LineRenderer* line = LineRenderer()) line->SetPositions({});
}

void AimLineSegmentView::InitLineSegment() { Clear(); }

void AimLineSegmentView::ResetLineSegment() { Clear(); }

void AimLineSegmentView::SetVisible(bool visible) {
    GetGameObject().SetActive(visible);
    // Hiding also empties the line, so a segment shown again draws nothing until SetLinePoints
    // gives it new ends.
    if (!visible) Clear();
}

bool AimLineSegmentView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void AimLineSegmentView::SetLinePoints(engine::Vector3 startPosition, engine::Vector3 endPosition, float startWidth,
                                       float endWidth, engine::Color startColor, engine::Color endColor) {
    render::LineRenderer* line = LineRenderer();
    if (line == nullptr) return;
    // With looping on, the renderer would join the end back to the start.
    line->SetLoop(false);
    line->SetPositions({startPosition, endPosition});
    line->SetWidths(startWidth, endWidth);
    line->SetColors(startColor, endColor);
}

void AimLineSegmentView::UpdateMaterial(const std::string& material) {
    if (render::LineRenderer* line = LineRenderer()) line->SetSharedMaterial(render::TextureLibrary::FindMaterial(material));
}

// ---- AimLineView ----

void AimLineView::AimAt(engine::Vector3 position, engine::Vector3 target) {
    if (hopperRoot != nullptr) hopperRoot->SetPosition(position);
    if (aimRoot == nullptr) return;
    aimRoot->SetPosition(position);
    const engine::Vector3 forward = target - position;
    // A zero vector has no direction to build a rotation from. With position (1, 2, 0) and target
    // (1, 5, 0), forward is (0, 3, 0) and the turn goes ahead.
    if (forward == engine::Vector3{}) return;
    aimRoot->SetRotation(engine::Quaternion::LookRotation(forward, {0.0f, 0.0f, 1.0f}));
}

void AimLineView::SetVfxColor(engine::Color color) {
    for (render::ParticleSystem* particles : tintedVfx) {
        if (particles == nullptr) continue;
        // Equal minimum and maximum leave no range for a random start colour.
        particles->Settings().startColorMin = color;
        particles->Settings().startColorMax = color;
    }
}

void AimLineView::SetTrail(const std::string& trailMaterial) {
    if (trailMaterial.empty()) {
        if (trailRoot != nullptr) trailRoot->GetGameObject().SetActive(false);
        return;
    }
    if (trailRoot != nullptr) trailRoot->GetGameObject().SetActive(true);
    const render::MaterialHandle material = render::TextureLibrary::FindMaterial(trailMaterial);
    for (render::Renderer* trail : vfxTrails) {
        if (trail != nullptr) trail->SetSharedMaterial(material);
    }
}

void AimLineView::SetSwirl(bool isActive) {
    if (swirlVfx != nullptr) swirlVfx->GetGameObject().SetActive(isActive);
}

void AimLineView::Toggle(bool isActive) {
    // The wired calls run before the fade starts. Empty entries are skipped because calling an
    // empty std::function throws.
    for (const auto& call : isActive ? onToggleOn : onToggleOff) {
        if (call) call();
    }
    ToggleTrails(isActive);
}

void AimLineView::ApplyTrailFactor(float factor, render::MaterialPropertyBlock& block) {
    // Stored so that the next fade can start from the brightness reached so far.
    vfxTrailFadeFactor = factor;
    block.SetFloat(lib::utils::ShaderUtils::IntensityPropertyID(), factor);
    for (render::Renderer* trail : vfxTrails) {
        if (trail != nullptr) trail->SetPropertyBlock(block);
    }
    if (backgroundGlow != nullptr) {
        // Read, change and write back, so the glow keeps its own red, green and blue.
        engine::Color glow = backgroundGlow->Color();
        glow.a = factor;
        backgroundGlow->SetColor(glow);
    }
}

// The fade starts from the current factor, not from a fixed end: switched off at 0.4, it runs from
// 0.4 to 0. The setter's closure shares ownership of the block, which therefore outlives this
// call. The link to the view's token and the checks on self keep a running tween from touching a
// destroyed view.
void AimLineView::ToggleTrails(bool isActive) {
    auto block = std::make_shared<render::MaterialPropertyBlock>();
    engine::ObjectRef<AimLineView> self = Ref<AimLineView>();
    ::tween::To<float>([self] { return self ? self->vfxTrailFadeFactor : 0.0f; },
                       [self, block](float factor) {
                           if (self) self->ApplyTrailFactor(factor, *block);
                       },
                       isActive ? 1.0f : 0.0f, vfxTrailFadeDuration)
        .SetLink(Token());
}

std::vector<ILineSegmentView*> AimLineView::LineSegments() {
    std::vector<ILineSegmentView*> segments;
    // Hidden segments have inactive objects, so the search must include those too. The pointers
    // are not owned by the caller.
    for (AimLineSegmentView* segment : GetGameObject().GetComponentsInChildren<AimLineSegmentView>(true)) {
        segments.push_back(segment);
    }
    return segments;
}

// ---- AimLinePointView ----

void AimLinePointView::SetActive(bool active) { GetGameObject().SetActive(active); }

void AimLinePointView::SetPosition(engine::Vector3 position) { GetTransform().SetPosition(position); }

void AimLinePointView::SetColor(engine::Color color) {
    for (render::SpriteRenderer* sprite : GetGameObject().GetComponentsInChildren<render::SpriteRenderer>(true)) {
        sprite->SetColor(color);
    }
    for (render::ParticleSystem* particles : GetGameObject().GetComponentsInChildren<render::ParticleSystem>(true)) {
        particles->Settings().startColorMin = color;
        particles->Settings().startColorMax = color;
    }
}

// ---- AimLineViewFactory ----

template <class View>
View* AimLineViewFactory::Create(const std::string& prefab) {
    engine::GameObject* instance =
        assetFactory_.Instantiate(prefab, engine::Vector3{}, engine::Quaternion::Identity(), nullptr);
    if (instance == nullptr) {
        engine::Log::Error("AimLineViewFactory: no template \"" + prefab + "\"");
        return nullptr;
    }
    View* view = instance->GetComponent<View>();
    if (view == nullptr) {
        engine::Log::Error("AimLineViewFactory: template \"" + prefab + "\" has no view at its root");
        // Without a view the caller gets null and could never remove the instance, so it is
        // destroyed here.
        instance->Manager().Destroy(*instance);
    }
    return view;
}

IAimLineView* AimLineViewFactory::CreateAimLine(const std::string& prefab) { return Create<AimLineView>(prefab); }

IAimLinePointView* AimLineViewFactory::CreatePoint(const std::string& prefab) { return Create<AimLinePointView>(prefab); }

}  // namespace kq::qb::bubbleshooter
