#pragma once
// Registers the UI components under the class names templates use: "UI.RectTransform",
// "UI.Canvas", "UI.CanvasScaler", "UI.CanvasGroup", "UI.RectMask", "UI.GraphicRaycaster",
// "UI.Image", "UI.RawImage", "UI.RaycastTarget", "UI.Label", "UI.RichTextLabel", "UI.WorldLabel", "UI.Button",
// "UI.Toggle", "UI.ToggleGroup", "UI.Slider", "UI.ScrollRect", "UI.InputField", "UI.HorizontalLayoutGroup",
// "UI.VerticalLayoutGroup", "UI.GridLayoutGroup", "UI.ContentSizeFitter"; and their
// references and wired events (TemplateLinks.hpp): Canvas worldCamera; ScrollRect content,
// viewport; Button targetGraphic, onClick; Toggle group, graphic, onValueChanged; Slider fillRect,
// handleRect, onValueChanged; InputField textComponent, placeholder, onSubmit.
#include "platform/engine/ComponentRegistry.hpp"

namespace ui {

void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace ui
