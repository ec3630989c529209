#pragma once
// Popups whose content lives elsewhere: the credits, the lives information (its content is the
// lives screen's own template placed in the frame) and the shop popup, whose store modules the
// shop's content builder makes when it starts; a completed purchase there goes on through
// "ShopPopup->PurchaseSuccessful" and reloads the shop. Each closes, animated, by its close button,
// its dimmed fill or the device back button, never while a transition runs.
#include "platform/di/Container.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/metagame/IShopContentController.hpp"

namespace qb::ui::popups {

// A popup frame that the device back button, its close button ("Frame/Close") and its dimmed fill
// ("Fill") close.
class DismissableFramePopup : public framework::BaseCanvasController, public framework::IDismissable {
public:
    static constexpr const char* kClosePath = "Frame/Close";
    static constexpr const char* kFillPath = "Fill";

    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;
};

class CreditsCanvasController final : public DismissableFramePopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.CreditsCanvasController";
};

class LifeInfoPopupCanvasController final : public DismissableFramePopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.LifeInfoPopupCanvasController";
};

class ShopPopupCanvasController final : public DismissableFramePopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.ShopPopupCanvasController";
    static constexpr const char* TRANSITION_PURCHASE_SUCCESSFUL = "ShopPopup->PurchaseSuccessful";

    using Inject = di::Deps<metagame::IShopContentController*>;
    // Without a content builder the popup shows its empty frame.
    void Construct(metagame::IShopContentController* shopContentController) {
        shopContentController_ = shopContentController;
    }

protected:
    void Start() override;

private:
    metagame::IShopContentController* shopContentController_ = nullptr;
};

}  // namespace qb::ui::popups
