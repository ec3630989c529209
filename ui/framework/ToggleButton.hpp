#pragma once
// A button that keeps an on/off state. A click is first an ordinary click (its listeners run);
// then, when the button is interactable, the state flips, the sprites follow and OnToggled is
// raised. Setting IsToggled in code shows the sprites and raises nothing.
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"

namespace qb::ui::framework {

// An image and its sprites for the two states; usable only when all three are set.
struct ImageSpritesGroup {
    engine::ObjectRef<::ui::Image> image;
    render::TextureHandle onSprite;
    render::TextureHandle offSprite;
    bool HasValidReferences() const { return image.Get() != nullptr && onSprite && offSprite; }
};

class ToggleButton final : public ::ui::Button {
public:
    ::ui::Event<> OnToggled;
    ImageSpritesGroup background;
    ImageSpritesGroup foreground;

    bool IsToggled() const { return isToggled_; }
    void SetIsToggled(bool toggled) {
        isToggled_ = toggled;
        UpdateSprites();
    }
    bool IsActiveInScene() const { return GetGameObject().ActiveInHierarchy(); }
    void SetIsActiveInScene(bool active) { GetGameObject().SetActive(active); }

    // A press by the player.
    void Click() {
        ::ui::Button::Click();
        if (!IsInteractable()) return;
        isToggled_ = !isToggled_;
        UpdateSprites();
        OnToggled.Invoke();
    }
    void OnPointerClick(const ::ui::PointerEvent&) override { Click(); }

protected:
    void Awake() override { UpdateSprites(); }
    void OnDestroy() override { OnToggled.RemoveAllListeners(); }

private:
    void UpdateSprites() {
        for (ImageSpritesGroup* group : {&background, &foreground}) {
            if (!group->HasValidReferences()) continue;
            group->image.Get()->SetSprite(isToggled_ ? group->onSprite : group->offSprite);
        }
    }

    bool isToggled_ = false;
};

}  // namespace qb::ui::framework
