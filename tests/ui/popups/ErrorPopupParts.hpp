#pragma once
// The parts the error popup's template gives it, added to a screen object made from its template
// name, for the tests whose screens raise the popup.
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"

namespace popuptest {

inline void AddErrorPopupParts(engine::SceneManager& scenes, engine::GameObject& object) {
    auto child = [&scenes](engine::GameObject& parent, const char* name) -> engine::GameObject& {
        return scenes.CreateObject(name, parent.GetTransform());
    };
    child(object, "Fill").AddComponent<ui::Button>();
    auto& frame = child(object, "Frame");
    child(frame, "Headline").AddComponent<ui::Label>();
    child(frame, "Description").AddComponent<ui::Label>();
    auto& button = child(frame, "Button");
    button.AddComponent<ui::Button>();
    child(button, "Text").AddComponent<ui::Label>();
}

}  // namespace popuptest
