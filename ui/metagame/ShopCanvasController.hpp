/*
 * Passes the shop's content builder the name of the storyboard edge for a completed purchase when
 * the panel starts. Construct has to run before Start, because Start reads the builder pointer
 * that Construct stores.
 */
#pragma once
// The Shop panel (index 0): when it starts, the shop's content builder fills it.
#include "ui/metagame/IShopContentController.hpp"
#include "ui/metagame/PanelMenuCanvasController.hpp"

namespace qb::ui::metagame {

class ShopCanvasController final : public PanelMenuCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.ShopCanvasController";
    static constexpr const char* TRANSITION_PURCHASESUCESSFUL = "Metagame->PurchaseSuccessful";
    using Inject = di::Deps<kq::lib::input::InputManager&, IShopContentController*>;
    // The base class gets the input manager; the builder is kept as a plain pointer, not owned,
    // and may be null.
    void Construct(kq::lib::input::InputManager& inputManager, IShopContentController* shopContentController) {
        PanelMenuCanvasController::Construct(inputManager);
        shopContentController_ = shopContentController;
    }

protected:
    void Start() override {
        // Without a builder the panel simply starts with no modules.
        if (shopContentController_ != nullptr) {
            shopContentController_->InstantiateShopModules(TRANSITION_PURCHASESUCESSFUL, true);
        }
    }

private:
    IShopContentController* shopContentController_ = nullptr;
};

}  // namespace qb::ui::metagame
