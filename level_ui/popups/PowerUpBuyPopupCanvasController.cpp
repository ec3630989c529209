/*
 * Sells one power-up bundle for coins. Setup looks up the catalogue item of a type and Fill puts
 * it on the labels; a press of the buy button hands that item to the purchase function, and
 * OnPurchaseResult closes the popup, opens the shop or shows an error. Setup has to come before a
 * purchase, as it chooses the item. The buy button is switched off in Awake and on each press, and
 * CanvasDidAppear is the one place here that switches it on.
 */
#include "level_ui/popups/PowerUpBuyPopupCanvasController.hpp"

#include "backend/inventory/ItemIds.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"

namespace kq::qb::level_ui {

namespace lb = lib::backend;
using lib::rack::PowerUpType;
using playfab::PurchaseItemResultType;

void PowerUpBuyPopupCanvasController::Construct(di::SignalBus& signalBus, playfab::InventoryService* inventoryService,
                                                playfab::PurchaseItemService* purchaseItemService,
                                                const lib::localisation::LocalisationService* localisationService,
                                                const bubbleshooter::PowerUpHudConfiguration* powerUpHudConfiguration,
                                                lib::spinner::ISpinner* spinner) {
    // Wraps the injected services in the plain functions the popup calls, then goes through the
    // overload that takes Services. PhraseOf returns an empty function for a null localisation
    // service, which is why phrase is tested before it is called.
    Services services;
    services.signalBus = &signalBus;
    services.getCatalogItem = CatalogItemsOf(inventoryService);
    services.purchaseItem = CoinPurchaseOf(purchaseItemService);
    services.phrase = PhraseOf(localisationService);
    services.powerUpHudConfiguration = powerUpHudConfiguration;
    services.spinner = spinner;
    services.presentError = [](storyboard::CanvasController& presenter, std::optional<std::string> headline,
                               std::optional<std::string> description) {
        ::qb::ui::popups::ErrorPopupCanvasController::Present(presenter, headline, description, std::nullopt, true);
    };
    Construct(std::move(services));
}

void PowerUpBuyPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    if (buyButton != nullptr) buyButton->onClick.AddListener([this] { PurchaseButtonClicked(); });
    if (closeButton != nullptr) closeButton->onClick.AddListener([this] { Dismiss(); });
    // Not buyable before the popup has appeared.
    SetBuyInteractable(false);
}

void PowerUpBuyPopupCanvasController::SetBuyInteractable(bool interactable) {
    if (buyButton != nullptr) buyButton->interactable = interactable;
}

void PowerUpBuyPopupCanvasController::Setup(PowerUpType type) {
    powerUpType_ = type;
    // Cleared before the lookups, so a type that fails them does not leave the item of an earlier
    // Setup on offer; OfferedItem returns null after either early return.
    powerupBuyCatalogItem_.reset();
    const std::string typeName(engine::EnumNames<PowerUpType>::Name(type));
    const auto& ids = playfab::ItemIds::PowerupPurchases();
    const auto id = ids.find(type);
    if (id == ids.end()) {
        engine::Log::Error(lib::Format(NotConfiguredError, typeName));
        return;
    }
    const lb::CatalogItem* item = services_.getCatalogItem ? services_.getCatalogItem(id->second) : nullptr;
    if (item == nullptr) {
        engine::Log::Error("Catalog does not contain item " + id->second + ".");
        return;
    }
    // Kept as a copy, so the pointer from the lookup has to be valid only during Setup.
    powerupBuyCatalogItem_ = *item;
    Fill();
}

// Expects powerupBuyCatalogItem_ to hold an item, since it is dereferenced untested further down;
// Setup calls this only after storing one.
void PowerUpBuyPopupCanvasController::Fill() {
    if (services_.powerUpHudConfiguration != nullptr) {
        const bubbleshooter::PowerUpHudInfo info = services_.powerUpHudConfiguration->GetHudInfoByPowerType(powerUpType_);
        if (powerUpIcon != nullptr) powerUpIcon->SetSpriteName(info.icon);
        const auto phraseOf = [this](const std::string& key) {
            // A key without a phrase is shown as the key itself, so the label is still filled when
            // the localisation has not loaded.
            return services_.phrase ? services_.phrase(key).value_or(key) : key;
        };
        if (nameText != nullptr) nameText->SetText(phraseOf(info.name));
        if (descriptionText != nullptr) descriptionText->SetText(phraseOf(info.description));
    }
    // Counts the bundle's entries: three entries read "x3", and an item with no bundle reads "x0".
    const std::size_t count = powerupBuyCatalogItem_->Bundle ? powerupBuyCatalogItem_->Bundle->BundledItems.size() : 0;
    if (powerupsToBuyAmountText != nullptr) powerupsToBuyAmountText->SetText("x" + std::to_string(count));
    int price = 0;
    if (lib::playfab::Extensions::TryGetCurrencyPrice(*powerupBuyCatalogItem_, lb::Currency::GE, price)) {
        if (costText != nullptr) costText->SetText(std::to_string(price));
    } else {
        // Every power-up bundle needs a coin price; without one the label says nothing.
        engine::Log::Error(lib::Format(NoCoinPriceError, powerupBuyCatalogItem_->ItemId));
        if (costText != nullptr) costText->SetText("");
    }
    for (PowerUpButtonView* button : powerUpButtons) {
        if (button == nullptr) continue;
        // The buttons only serve as pictures here: they are all made non-interactable, and just
        // those of the offered type stay active.
        button->SetInteractable(false);
        button->GetGameObject().SetActive(button->Type() == powerUpType_);
    }
    engine::Log::Info(lib::Format("Power-up purchase ({0}): {1}, x{2} for {3} coins", engine::EnumNames<PowerUpType>::Name(powerUpType_),
                                  powerupBuyCatalogItem_->ItemId, count, costText != nullptr ? costText->Text() : std::string()));
}

void PowerUpBuyPopupCanvasController::CanvasDidAppear() {
    BaseCanvasController::CanvasDidAppear();
    // If the popup appears again while the inventory of a finished purchase is still awaited, the
    // button stays off, so the same offer is not bought twice.
    if (!inventoryRefresh_.Waiting()) SetBuyInteractable(true);
}

void PowerUpBuyPopupCanvasController::PurchaseButtonClicked() {
    if (!services_.purchaseItem || inventoryRefresh_.Waiting()) return;
    // Spinner and button are set before the request goes out: if the answer came within the call
    // itself, OnPurchaseResult would hide a spinner already shown, not one shown after it.
    if (services_.spinner != nullptr) services_.spinner->ShowSpinner();
    SetBuyInteractable(false);
    // The answer may come after the popup is gone, so the captured token is asked before any
    // member is touched.
    services_.purchaseItem(OfferedItem(), [this, alive = Token()](PurchaseItemResultType result) {
        if (alive.Alive()) OnPurchaseResult(result);
    });
}

void PowerUpBuyPopupCanvasController::OnPurchaseResult(PurchaseItemResultType result) {
    if (services_.spinner != nullptr) services_.spinner->HideSpinner();
    // Switched off once more because an appearance during the pending purchase would have enabled
    // the button: the inventory wait starts only below, so Waiting is still false until then.
    SetBuyInteractable(false);
    switch (result) {
        case PurchaseItemResultType::Succeeded:
            // Without a bus there is no inventory refresh to listen for, so the popup closes at
            // once.
            if (services_.signalBus == nullptr) {
                CanvasController::Dismiss(true, {});
                break;
            }
            inventoryRefresh_.Start(*services_.signalBus, OfferedItem() != nullptr ? OfferedItem()->ItemId : std::string(), [this] {
                engine::Log::Info("Power-up purchase: " + (OfferedItem() != nullptr ? OfferedItem()->ItemId : std::string()) + " bought");
                // Calls the base Dismiss with its arguments, not the popup's own one, which gives
                // up during a transition and would then leave the popup open after the purchase.
                CanvasController::Dismiss(true, {});
            });
            break;
        case PurchaseItemResultType::InsufficientCurrency:
            PerformTransitionWithIdentifier(POWERUP_BUY_TO_SHOP_POPUP);
            break;
        case PurchaseItemResultType::Error:
            if (services_.presentError) {
                const auto phraseOf = [this](const char* key) -> std::optional<std::string> {
                    // Unlike in Fill, a missing phrase stays none and does not turn into its key,
                    // so the error popup can use its default text.
                    return services_.phrase ? services_.phrase(key) : std::nullopt;
                };
                services_.presentError(*this, phraseOf(ErrorHeadlineKey), phraseOf(ErrorDescriptionKey));
            }
            break;
    }
}

void PowerUpBuyPopupCanvasController::Dismiss() {
    if (IsTransitioning()) return;
    CanvasController::Dismiss(true, {});
}

}  // namespace kq::qb::level_ui
