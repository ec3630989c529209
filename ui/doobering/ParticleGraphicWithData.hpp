#pragma once
// Draws a particle system inside a UI canvas (clipped and ordered like the canvas's graphics) and
// writes into spare vertex channels what the flight program needs: uv0 the texture-sheet corner,
// uv1 the unit corner rotated by the particle's rotation, uv2 (normalised age, size times the
// graphic's horizontal world scale), uv3 zero; all four vertices of a particle sit at its centre.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Material.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Graphic.hpp"

namespace qb::ui::doobering {

// A texture-sheet frame's uv rectangle.
struct SheetCorners {
    float uMin = 0.0f;
    float vMin = 0.0f;
    float uMax = 1.0f;
    float vMax = 1.0f;
};

// The frame of a particle alive for timeAlive seconds of startLifetime; a random row comes from a
// generator of its own seeded with the particle's seed (the same row for the particle's whole life,
// and no draw from any shared source).
SheetCorners TextureSheetCorners(const render::ParticleTextureSheet& sheet, float startLifetime, float timeAlive,
                                 std::uint32_t randomSeed);

class ParticleGraphicWithData : public ::ui::MeshGraphic {
public:
    static constexpr const char* BillboardOnlyWarning = "Only support ParticleSystemRenderMode.Billboard";

    bool ignoreTimescale = false;

    render::ParticleSystem* ParticleSystem() const { return system_; }
    // A different system (two nulls or two equal systems are the same) marks the graphic dirty.
    void SetParticleSystem(render::ParticleSystem* system);
    // The graphic's own copy of its material, where each emitter sets its target.
    render::Material* OwnMaterial() const { return ownMaterial_.get(); }
    // Sets the material's main texture ("_MainTex").
    void SetMainTexture(render::TextureHandle texture);
    bool Dirty() const { return dirty_; }

    // One vertex at the origin, then four vertices and twelve indices per live particle.
    void PopulateMesh(std::vector<::ui::UiVertex>& vertices, std::vector<int>& indices) const;
    // Draws the mesh through the flight program towards "_TargetPos", over "_MainTex" (plain white
    // without one).
    void Fill(::ui::GeometryList& out, const ::ui::GraphicContext& context) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    render::ParticleSystem* system_ = nullptr;
    std::shared_ptr<render::Material> ownMaterial_;
    mutable std::vector<render::Particle> particles_;
    mutable std::vector<::ui::UiVertex> vertices_;
    mutable std::vector<int> indices_;
    bool dirty_ = true;
};

}  // namespace qb::ui::doobering
