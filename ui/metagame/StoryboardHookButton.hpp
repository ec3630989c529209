#pragma once
// A button that fires a storyboard edge of its screen: a press first makes the nearest screen
// above it non-interactable, exactly as firing an edge from code does, then fires the edge.
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::metagame {

class StoryboardHookButton final : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.UI.StoryboardHookButton";
    // The edge of the screen's storyboard the button fires.
    std::string transition;

    // Binds the hook's edge to the button of this object.
    void Connect(std::function<void()> invokeTransition) {
        auto* button = GetGameObject().GetComponent<::ui::Button>();
        if (button == nullptr) return;
        button->onClick.AddListener([this, invokeTransition = std::move(invokeTransition)] {
            if (auto* screen = BaseCanvasController()) screen->ChangeInteractableState(false);
            if (invokeTransition) invokeTransition();
        });
    }

private:
    framework::BaseCanvasController* BaseCanvasController() {
        for (engine::GameObject* object = &GetGameObject(); object != nullptr; object = object->ParentObject()) {
            if (auto* screen = object->GetComponent<framework::BaseCanvasController>()) return screen;
        }
        return nullptr;
    }
};

}  // namespace qb::ui::metagame
