#pragma once
// The base of everything a camera draws: a component that hands its triangles (in world space)
// to the frame renderer, with the material they are drawn through, a property block over the
// material's values and a sorting order. Drawing order inside one camera: ascending sorting
// order, then farther before nearer, then the order the renderers were enabled.
#include <vector>

#include "platform/engine/Bounds.hpp"
#include "platform/engine/Component.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Program.hpp"

namespace render {

class Camera;

class Renderer : public engine::Component, public IPropertyBlockRenderer {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The material it draws through; null: the renderer's own default program with alpha blending.
    const MaterialHandle& SharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialHandle material) { material_ = std::move(material); }
    void SetPropertyBlock(const MaterialPropertyBlock& block) override { block_ = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    ProgramId Program() const { return material_ ? material_->Program() : DefaultProgram(); }
    BlendMode Blend() const { return material_ ? material_->Blend() : BlendMode::Alpha; }

    // Its triangles in world space, before the program runs; appended to out.
    virtual void BuildGeometry(Geometry& out) const = 0;
    // A box in world space that holds every triangle it draws.
    virtual engine::Bounds WorldBounds() const = 0;

    // Inside the view of the camera, by its bounds (on its layer or not).
    bool IsVisibleFrom(const Camera& camera) const;
    // Inside the view of any enabled camera that draws its layer.
    bool IsVisible() const;

    // Every enabled renderer on an active object, in the order they were enabled.
    static std::vector<Renderer*> LiveRenderers();

protected:
    virtual ProgramId DefaultProgram() const { return ProgramId::Sprite; }
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    MaterialHandle material_;
    MaterialPropertyBlock block_;
};

}  // namespace render
