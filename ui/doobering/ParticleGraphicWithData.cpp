/*
 * Turns a particle system's live particles into UI geometry. Awake picks up the system and gives
 * the graphic a private material, and Update advances or watches the system. Fill does the
 * drawing: PopulateMesh builds a mesh in the graphic's local space, Fill moves it to world space,
 * and UiParticleFlight::Apply spreads the quads and carries them towards the target. The particle,
 * vertex and index buffers are mutable members reused between draws, so the const methods here do
 * write state.
 */
#include "ui/doobering/ParticleGraphicWithData.hpp"

#include <algorithm>
#include <cmath>

#include "foundation/utils/SubtractiveRandom.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Program.hpp"
#include "platform/render/Shader.hpp"
#include "ui/doobering/UiParticleFlight.hpp"

namespace qb::ui::doobering {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
}

SheetCorners TextureSheetCorners(const render::ParticleTextureSheet& sheet, float startLifetime, float timeAlive,
                                 std::uint32_t randomSeed) {
    SheetCorners corners;
    // A disabled sheet keeps the default corners, 0 to 1 on both axes, so the whole texture is
    // shown.
    if (!sheet.enabled) return corners;
    const int tilesX = std::max(1, sheet.numTilesX);
    const int tilesY = std::max(1, sheet.numTilesY);
    // The lifetime is split into equal animation cycles: 2 seconds with a cycleCount of 2 gives 1
    // second each, so a particle alive for 1.25 seconds is at t = 0.25 of its second cycle. A zero
    // lifetime gives t = 0 instead of a division by zero.
    const float cycle = startLifetime / static_cast<float>(std::max(1, sheet.cycleCount));
    const float t = cycle > 0.0f ? std::clamp(std::fmod(timeAlive, cycle) / cycle, 0.0f, 1.0f) : 0.0f;
    const float h = sheet.frameOverTime.Evaluate(t);
    int frame = 0;
    if (sheet.animation == render::ParticleSheetAnimation::WholeSheet) {
        // On a 4 by 4 sheet, h = 0.5 gives frame 8; h = 1 would give 16, one past the end, and is
        // clamped to 15.
        frame = std::clamp(static_cast<int>(std::floor(h * static_cast<float>(tilesX * tilesY))), 0, tilesX * tilesY - 1);
    } else if (sheet.animation == render::ParticleSheetAnimation::SingleRow) {
        int row = std::clamp(sheet.rowIndex, 0, tilesY - 1);
        if (sheet.rowMode == render::ParticleSheetRowMode::Random) {
            // The mask drops the top bit, so the seed is never negative as an int.
            kq::lib::SubtractiveRandom local(static_cast<int>(randomSeed & 0x7FFFFFFFu));
            row = local.Next(0, tilesY);
        }
        // The curve chooses the column and the row is added as an offset: column 2 of row 1 on a
        // sheet four tiles wide is frame 6.
        frame = std::clamp(static_cast<int>(std::floor(h * static_cast<float>(tilesX))), 0, tilesX - 1) + row * tilesX;
    }
    corners.uMin = static_cast<float>(frame % tilesX) / static_cast<float>(tilesX);
    // Frames count from the row with the highest v, hence the flip. Frame 5 on a 4 by 4 sheet is
    // column 1, row 1, so uMin is 0.25 and vMin is (4 - 1 - 1) / 4 = 0.5.
    corners.vMin = static_cast<float>(tilesY - 1 - frame / tilesX) / static_cast<float>(tilesY);
    corners.uMax = corners.uMin + 1.0f / static_cast<float>(tilesX);
    corners.vMax = corners.vMin + 1.0f / static_cast<float>(tilesY);
    return corners;
}

void ParticleGraphicWithData::SetParticleSystem(render::ParticleSystem* system) {
    if (system_ == system) return;
    system_ = system;
    dirty_ = true;
}

void ParticleGraphicWithData::SetMainTexture(render::TextureHandle texture) {
    // The private material exists only from Awake on; a texture given earlier is dropped.
    if (ownMaterial_ == nullptr) return;
    // The texture goes both to the material and to the graphic, because Fill starts from the
    // graphic's texture but prefers the material's.
    ownMaterial_->Values().SetTexture(render::Shader::PropertyToID("_MainTex"), texture);
    SetTexture(std::move(texture));
    dirty_ = true;
}

void ParticleGraphicWithData::Awake() {
    auto* system = GetGameObject().GetComponent<render::ParticleSystem>();
    if (system != nullptr) {
        // A material set on the graphic wins over the system's. This has to come before the copy
        // below, which is made from whatever Material() returns by then.
        if (!Material() && system->SharedMaterial()) SetMaterial(system->SharedMaterial());
        if (system->renderMode != render::ParticleRenderMode::Billboard) {
            engine::Log::Warning(BillboardOnlyWarning);
            system->renderMode = render::ParticleRenderMode::Billboard;
        }
    }
    SetParticleSystem(system);
    // Each graphic sets its own target: the material is a copy of its own.
    ownMaterial_ = Material() ? std::make_shared<render::Material>(*Material())
                              : std::make_shared<render::Material>(render::ProgramId::UiDefault);
    // From here on the graphic uses the copy, so a target or texture set through OwnMaterial()
    // does not reach other users of the source material.
    SetMaterial(ownMaterial_);
    SetFiller([this](std::vector<::ui::UiVertex>& vertices, std::vector<int>& indices) { PopulateMesh(vertices, indices); });
}

void ParticleGraphicWithData::Update() {
    if (system_ != nullptr) {
        if (ignoreTimescale) {
            // Stepping by the unscaled delta keeps the particles moving while game time is slowed
            // or stopped.
            system_->Simulate(engine::Time::UnscaledDeltaTime(), true, false);
            dirty_ = true;
        } else if (system_->IsPlaying()) {
            dirty_ = true;
        }
        // Only this graphic draws the particles.
        if (system_->RendererEnabled()) system_->SetRendererEnabled(false);
    }
}

void ParticleGraphicWithData::PopulateMesh(std::vector<::ui::UiVertex>& vertices, std::vector<int>& indices) const {
    vertices.clear();
    indices.clear();
    if (system_ == nullptr) return;
    const auto capacity = static_cast<std::size_t>(std::max(0, system_->Settings().maxParticles));
    // The buffer grows but does not shrink, so it may hold stale entries past the live ones; only
    // the first count entries are read.
    if (particles_.size() < capacity) particles_.resize(capacity);
    const int count = system_->GetParticles(particles_);
    const auto& sheet = system_->Settings().textureSheetAnimation;
    const bool world = system_->Settings().space == render::ParticleSpace::World;
    const engine::Transform& transform = GetTransform();
    const float scale = transform.LossyScale().x;

    ::ui::UiVertex origin;
    // Vertex 0 belongs to no quad and no index refers to it, but it must stay:
    // UiParticleFlight::Apply takes the quads to start at vertex 1.
    origin.color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    vertices.push_back(origin);
    static constexpr engine::Vector2 kCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int n = 0; n < count; ++n) {
        const render::Particle& p = particles_[static_cast<std::size_t>(n)];
        // World-space particles are brought into the graphic's local space, so that Fill can apply
        // one TransformPoint to all vertices in either simulation mode.
        const engine::Vector3 position = world ? transform.InverseTransformPoint(p.position) : p.position;
        const float timeAlive = p.StartLifetime() - p.RemainingLifetime();
        // The age runs from 0 at birth to 1 at death; a particle without a lifetime stays at 0,
        // which also avoids dividing by zero.
        const float age = p.StartLifetime() > 0.0f ? timeAlive / p.StartLifetime() : 0.0f;
        const float size = system_->CurrentSize(p);
        const engine::Color color = system_->CurrentColor(p);
        const SheetCorners sc = TextureSheetCorners(sheet, p.StartLifetime(), timeAlive, p.randomSeed);
        const engine::Vector2 uv0[4] = {{sc.uMin, sc.vMin}, {sc.uMin, sc.vMax}, {sc.uMax, sc.vMax}, {sc.uMax, sc.vMin}};
        const float c = std::cos(p.rotation * kDegrees);
        const float s = std::sin(p.rotation * kDegrees);
        // The base index is taken before the four vertices are added: 1 for the first particle, 5
        // for the second.
        const int i = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            ::ui::UiVertex v;
            v.position = position;
            v.color = color;
            const engine::Vector2 corner = kCorners[k];
            v.uv[0] = uv0[k];
            // A positive rotation turns the corner clockwise: at 90 degrees c is 0 and s is 1, so
            // (1, 0) becomes (0, -1).
            v.uv[1] = {corner.x * c + corner.y * s, corner.y * c - corner.x * s};
            v.uv[2] = {age, size * scale};
            v.uv[3] = {0.0f, 0.0f};
            vertices.push_back(v);
        }
        // The quad's two triangles, written twice (the vertices are written again in place).
        for (int twice = 0; twice < 2; ++twice) indices.insert(indices.end(), {i, i + 1, i + 2, i + 2, i + 3, i});
    }
}

void ParticleGraphicWithData::Fill(::ui::GeometryList& out, const ::ui::GraphicContext& context) const {
    PopulateMesh(vertices_, indices_);
    if (indices_.empty()) return;
    const engine::Transform& transform = GetTransform();
    // Without a "_TargetPos" the particles fly to the graphic's own position.
    engine::Vector3 target = transform.Position();
    render::TextureHandle texture = Texture();
    if (ownMaterial_ != nullptr) {
        const auto& values = ownMaterial_->Values();
        if (const auto pos = values.GetVector(render::Shader::PropertyToID("_TargetPos"))) target = {pos->x, pos->y, pos->z};
        const render::PropertyLookup lookup(nullptr, ownMaterial_.get());
        if (auto main = lookup.Texture(render::Shader::PropertyToID("_MainTex"))) texture = std::move(main);
    }
    // The program works in world space, as its size (uv2.y) and the target are given.
    for (::ui::UiVertex& v : vertices_) v.position = transform.TransformPoint(v.position);
    UiParticleFlight::Apply(vertices_, target);
    render::Geometry& g = out.Add();
    g.texture = texture;
    const engine::Color tint = Tinted(context);
    // The extra uv channels have been used up by Apply, so just uv0 is passed on. Vertex 0 is
    // copied too, which keeps the indices valid without an offset.
    for (const ::ui::UiVertex& v : vertices_) {
        g.vertices.push_back(
            {v.position, {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}, v.uv[0]});
    }
    g.indices.insert(g.indices.end(), indices_.begin(), indices_.end());
}

}  // namespace qb::ui::doobering
