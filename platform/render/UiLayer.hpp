#pragma once
// Interface layers the frame renderer draws besides the cameras' renderers. A layer bound to a
// camera is drawn by that camera after its renderers and instanced draws (its triangles are
// world points the camera projects); a layer without a camera is drawn after every camera, its
// triangles in pixels from the lower left corner of the output. Layers of one place draw in
// ascending order, equal orders in the order they were added.
#include <vector>

#include "platform/engine/Rect.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Program.hpp"

namespace render {

class Camera;

// What a layer may do while it is drawn.
class UiPass {
public:
    // Draws the triangles (already through their program) with the blend mode, clipped to the
    // rectangle in output pixels from the lower left when one is given.
    virtual void Draw(Geometry& geometry, BlendMode blend, const engine::Rect* clip) = 0;
    // The output size in pixels (the camera's target texture or the frame).
    virtual int Width() const = 0;
    virtual int Height() const = 0;

protected:
    ~UiPass() = default;
};

class IUiLayer {
public:
    virtual ~IUiLayer() = default;
    // The camera that draws it, or null: drawn over everything.
    virtual const Camera* LayerCamera() const = 0;
    virtual int LayerOrder() const = 0;
    virtual void DrawUi(UiPass& pass) = 0;
};

class UiLayers {
public:
    // Not owned; a layer removes itself before it goes away.
    static void Add(IUiLayer& layer);
    static void Remove(IUiLayer& layer);
    // The layers drawn by the camera (null: the overlay ones), in drawing order.
    static std::vector<IUiLayer*> For(const Camera* camera);
    // The same into a list the caller keeps (so a frame allocates nothing once it has grown).
    static void Collect(const Camera* camera, std::vector<IUiLayer*>& out);
};

}  // namespace render
