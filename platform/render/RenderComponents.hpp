#pragma once
// Registers the render components under the class names templates use: "Render.Camera",
// "Render.SpriteRenderer", "Render.MeshRenderer", "Render.LineRenderer", "Render.ParticleSystem",
// "Render.ShadowProjector" (fields "shadowColor", "size").
#include "platform/engine/ComponentRegistry.hpp"

namespace render {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace render
