/*
 * Works out whether a control can be used and shows a button's state on its image. SetPressed
 * stores a changed press state and calls the virtual ShowState, where a button picks a tint or a
 * sprite from its interactable and pressed state. Setting a target graphic shows the state again.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace ui {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupsAbove(GetGameObject()).interactable;
}

void Selectable::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    ShowState();
}

Image* Button::TargetGraphic() const {
    if (Image* image = target_.Get()) return image;
    return GetGameObject().GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) {
    target_ = engine::ObjectRef<Image>(image);
    ShowState();
}

void Button::ShowState() {
    Image* image = TargetGraphic();
    if (image == nullptr) return;
    const bool disabled = !IsInteractable();
    if (transition == Transition::ColorTint) {
        image->SetStateTint(disabled ? disabledColor : IsPressed() ? pressedColor : normalColor);
    } else if (transition == Transition::SpriteSwap) {
        // A state without its own sprite falls through to the next choice, and with no normal
        // sprite either the image keeps the one it has.
        const render::TextureHandle& sprite = disabled && disabledSprite ? disabledSprite
                                              : IsPressed() && pressedSprite ? pressedSprite
                                                                             : normalSprite;
        if (sprite) image->SetSprite(sprite);
    }
}

}  // namespace ui
