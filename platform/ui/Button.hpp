#pragma once
// A push button: a click runs its listeners while it is interactable. Its target graphic shows
// the state: tinted by a colour per state (normal, pressed, disabled), or showing a sprite per
// state when the transition is by sprites.
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {

class Image;

class Button : public Selectable {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

    Event<> onClick;
    Transition transition = Transition::ColorTint;
    engine::Color normalColor = engine::Color::White();
    engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    engine::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    render::TextureHandle normalSprite, pressedSprite, disabledSprite;

    // The image that shows the state; the image on the button's object when none is set.
    Image* TargetGraphic() const;
    void SetTargetGraphic(Image* image);

    // A press by the player (or a script); does nothing on an inactive or non-interactable button.
    void Click() {
        if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
    }
    void OnPointerClick(const PointerEvent&) override { Click(); }
    // Shows the state now (after interactable changed).
    void Refresh() { ShowState(); }

protected:
    void Start() override { ShowState(); }
    void ShowState() override;

private:
    engine::ObjectRef<Image> target_;
};

}  // namespace ui
