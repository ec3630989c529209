#pragma once
// Registers the render components under the class names templates use: "Render.Camera".
#include "platform/engine/ComponentRegistry.hpp"

namespace render {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace render
