#pragma once
// The headless view of the interface: objects by path ("Canvas/Frame/Ok", from a root canvas's
// object) or name, and what a player would see of them: their text (markup taken out), whether
// they are shown and interactable, and their rectangle on the screen. Dump lists every shown
// object (the `.ui.json` beside a screenshot).
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Rect.hpp"

namespace ui {

class UiQuery {
public:
    // The object at the path below the enabled root canvases, or null.
    static engine::GameObject* Find(std::string_view path);
    // Every object of that name below the enabled root canvases, in drawing order.
    static std::vector<engine::GameObject*> FindByName(std::string_view name);
    // Names from the root canvas's object down, joined by "/".
    static std::string PathOf(const engine::GameObject& object);

    // The text of the object's label (or of the first label below it; an input field's text),
    // markup taken out; empty without one.
    static std::string TextOf(const engine::GameObject& object);
    // Active, on an enabled canvas, not faded out by its groups, of some size and not wholly
    // outside a mask above it.
    static bool IsShown(const engine::GameObject& object);
    // The nearest control at or above it takes a touch now: the control and its groups are
    // interactable, its canvas's raycaster is enabled and the input lock is off.
    static bool IsInteractable(const engine::GameObject& object);
    // Its rectangle on the screen in pixels from the lower left.
    static engine::Rect ScreenRect(const engine::GameObject& object);

    // Every shown object with a rectangle: path, rect [x, y, w, h], text when it has one,
    // interactable when it is a control.
    static nlohmann::json Dump();
};

}  // namespace ui
