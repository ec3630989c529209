#pragma once
// Registers the render components under the class names templates use: "Render.Camera",
// "Render.SpriteRenderer", "Render.MeshRenderer", "Render.LineRenderer", "Render.ParticleSystem".
#include "platform/engine/ComponentRegistry.hpp"

namespace render {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace render
