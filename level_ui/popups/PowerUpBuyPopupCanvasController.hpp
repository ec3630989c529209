#pragma once
// The purchase of a power-up the player has none of, over the paused level: the power-up's icon,
// name and description, "x" and the number of power-ups in its catalogue bundle, and the bundle's
// price in coins. Buying refreshes the inventory and closes the popup once the refreshed
// inventory has come (at most 5 s of real time later, with a warning); the level screen resumes
// the level when it is on top again. Too few coins open the shop popup, an error the error popup.
// A type without a catalogue item, or an item without a coin price, is logged and leaves the
// cost label empty.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/backend/CatalogItem.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "level/config/PowerUpHudConfiguration.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "level_ui/popups/CoinPurchase.hpp"
#include "level_ui/popups/InventoryRefreshWait.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "level_ui/popups/PhraseLookup.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"

namespace kq::qb::level_ui {

class PowerUpBuyPopupCanvasController final : public ::qb::ui::framework::BaseCanvasController,
                                              public ::qb::ui::framework::IDismissable,
                                              public IPowerUpBuyPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.PowerUpBuyPopupCanvasController";
    static constexpr const char* POWERUP_BUY_TO_SHOP_POPUP = "PowerupBuy->ShopPopup";
    static constexpr const char* ErrorHeadlineKey = "common_error";
    static constexpr const char* ErrorDescriptionKey = "bs_powerupspurchase_error";
    static constexpr const char* NotConfiguredError = "Trying to purchase powerup {0} that is not configured in ItemIds.PowerupPurchases.";
    static constexpr const char* NoCoinPriceError = "The power-up purchase {0} has no price in coins";

    // The layout's parts.
    ::ui::Label* costText = nullptr;
    ::ui::Label* powerupsToBuyAmountText = nullptr;
    ::ui::Label* nameText = nullptr;
    ::ui::Label* descriptionText = nullptr;
    ::ui::Image* powerUpIcon = nullptr;
    ::ui::Button* buyButton = nullptr;
    ::ui::Button* closeButton = nullptr;
    std::vector<PowerUpButtonView*> powerUpButtons;

    struct Services {
        di::SignalBus* signalBus = nullptr;
        CatalogItemLookup getCatalogItem;
        CoinPurchase purchaseItem;
        PhraseLookup phrase;
        const bubbleshooter::PowerUpHudConfiguration* powerUpHudConfiguration = nullptr;
        lib::spinner::ISpinner* spinner = nullptr;
        // The error popup over this popup with the given headline and description (none: default).
        std::function<void(storyboard::CanvasController&, std::optional<std::string>, std::optional<std::string>)> presentError;
    };
    void Construct(Services services) { services_ = std::move(services); }
    using Inject = di::Deps<di::SignalBus&, playfab::InventoryService*, playfab::PurchaseItemService*,
                            const lib::localisation::LocalisationService*, const bubbleshooter::PowerUpHudConfiguration*,
                            lib::spinner::ISpinner*>;
    void Construct(di::SignalBus& signalBus, playfab::InventoryService* inventoryService,
                   playfab::PurchaseItemService* purchaseItemService,
                   const lib::localisation::LocalisationService* localisationService,
                   const bubbleshooter::PowerUpHudConfiguration* powerUpHudConfiguration, lib::spinner::ISpinner* spinner);

    // Called by the level screen before the popup is shown.
    void Setup(lib::rack::PowerUpType type) override;
    lib::rack::PowerUpType OfferedPowerUp() const { return powerUpType_; }
    const lib::backend::CatalogItem* OfferedItem() const { return powerupBuyCatalogItem_ ? &*powerupBuyCatalogItem_ : nullptr; }

    void PurchaseButtonClicked();
    // The close control and the device back button: closes without buying, unless a transition runs.
    void Dismiss() override;
    using CanvasController::Dismiss;

    void CanvasDidAppear() override;

protected:
    void Awake() override;

private:
    void Fill();
    void OnPurchaseResult(playfab::PurchaseItemResultType result);
    void SetBuyInteractable(bool interactable);

    Services services_;
    lib::rack::PowerUpType powerUpType_ = lib::rack::PowerUpType::None;
    std::optional<lib::backend::CatalogItem> powerupBuyCatalogItem_;
    InventoryRefreshWait inventoryRefresh_;
};

}  // namespace kq::qb::level_ui
