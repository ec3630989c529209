#pragma once
// Registers the UI components under the class names templates use:
// "UI.RectTransform", "UI.ScrollRect", "UI.Toggle", "UI.Button", "UI.Label".
#include "platform/engine/ComponentRegistry.hpp"

namespace ui {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace ui
