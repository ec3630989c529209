/*
 * Runs one continue offer from its appearance to a single return to the level. CanvasWillAppear
 * reads the offer into the popup's own copy, and the texts, the granted row and the purchase all
 * work from that copy. The coin path goes through purchase, inventory refresh and a short delay,
 * the video path through the ad result, and both end in Continue, where returned_ lets just the
 * first one through. Callbacks that may outlive the popup hold a Token and check it before
 * touching a member.
 */
#include "level_ui/popups/DesperateBuyPopupCanvasController.hpp"

#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "backend/protocol/BackendData.hpp"
#include "foundation/engine/DeviceUtils.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/text/Format.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level_ui/popups/DesperateBuyContentController.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;
namespace lb = lib::backend;
using bubbleshooter::DesperateBuyType;
using playfab::PurchaseItemResultType;

void DesperateBuyPopupCanvasController::Construct(Services services) { services_ = std::move(services); }

// Turns the injected services into the small calls of Services. A null inventory, purchase or
// statistics service becomes an empty function, which is tested before it is called.
void DesperateBuyPopupCanvasController::Construct(di::SignalBus& signalBus, playfab::InventoryService* inventoryService,
                                                  playfab::PurchaseItemService* purchaseItemService,
                                                  const lib::localisation::LocalisationService* localisationService,
                                                  lib::ads::IAdsService* adsService,
                                                  bubbleshooter::BubbleShooterStatisticManager* statistics,
                                                  const bubbleshooter::DesperateBuyConfiguration* desperateBuyConfiguration,
                                                  lib::spinner::ISpinner* spinner, bubbleshooter::DesperateBuyPopupPolicy* policy) {
    Services services;
    services.signalBus = &signalBus;
    services.getCatalogItem = CatalogItemsOf(inventoryService);
    services.purchaseItem = CoinPurchaseOf(purchaseItemService);
    services.phrase = PhraseOf(localisationService);
    services.adsService = adsService;
    // The count is read at the call, not here, so continues taken after the injection are
    // included. The lambda keeps the raw pointer, so the statistics must outlive its use.
    if (statistics != nullptr) services.desperateBuysUsed = [statistics] { return statistics->DesperateBuys(); };
    services.desperateBuyConfiguration = desperateBuyConfiguration;
    services.spinner = spinner;
    services.hasInternetConnection = [] { return lib::utils::DeviceUtils::HasInternetConnection(); };
    services.showConnectionInfo = [] { ::qb::ui::framework::NoInternetConnectionCanvasController::ShowInfoPopup({}); };
    services.presentError = [](storyboard::CanvasController& presenter) {
        ::qb::ui::popups::ErrorPopupCanvasController::Present(presenter, std::nullopt, std::nullopt, std::nullopt, true);
    };
    services.policy = policy;
    Construct(std::move(services));
}

// The ads service and the signal bus hold callbacks into this popup, and the delay may still be
// pending; all three are cut here because the popup can be destroyed without having returned to
// the level.
DesperateBuyPopupCanvasController::~DesperateBuyPopupCanvasController() {
    RemoveAdsListener();
    UnsubscribeBackground();
    desperateBuyCloseDelay_.Kill();
}

void DesperateBuyPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    if (playOnButton != nullptr) playOnButton->onClick.AddListener([this] { OnPlayOnClicked(); });
    if (watchAdButton != nullptr) watchAdButton->onClick.AddListener([this] { OnWatchAdClicked(); });
    if (closeButton != nullptr) {
        closeButton->onClick.AddListener([this] {
            // Refusing does nothing while a bought continue waits for the inventory or once the
            // return has begun, so a transition to elsewhere cannot overtake it. With no
            // closeTransition set, the button has no effect.
            if (!returned_ && !inventoryRefresh_.Waiting() && !closeTransition.empty()) PerformTransitionWithIdentifier(closeTransition);
        });
    }
}

void DesperateBuyPopupCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    // The level's headless answer announced this offer already; from now on the player answers.
    const bool announced = services_.policy != nullptr && services_.policy->TakeOffer().has_value();
    // Without a policy, or when it held no offer, the popup announces the offer itself; firing
    // after a taken offer would announce it twice.
    if (!announced && services_.signalBus != nullptr) services_.signalBus->Fire(signals::DesperateBuyOfferedSignal{});
    if (playOnButton != nullptr) playOnButton->interactable = true;
    if (watchAdButton != nullptr) watchAdButton->interactable = true;
    // The listener id is kept as a guard, so appearing again does not add a second listener.
    // CanvasWillDisappear removes it and the next appearance adds a new one.
    if (services_.adsService != nullptr && !adsListener_) {
        adsListener_ = services_.adsService->OnAdsFetched.AddListener([this, alive = Token()](const lib::ads::IAdsFetchCallbackData&) {
            if (alive.Alive()) UpdateWatchAdButton();
        });
    }
    // The order matters: ReadOffer comes after the buttons were enabled because it may turn play
    // on off again, and before the texts and the row because they show what it read. The log line
    // comes last since it quotes the labels.
    ReadOffer();
    ShowTexts();
    if (desperateBuyContentController != nullptr) desperateBuyContentController->SetupContent(desperateBuyItemData_, OfferedItem());
    UpdateWatchAdButton();
    engine::Log::Info(lib::Format("Continue offer ({0}): {1} for {2} coins, {3}", engine::EnumNames<DesperateBuyType>::Name(desperateBuyType_),
                                  OfferedItem() != nullptr ? OfferedItem()->ItemId : std::string("no item"),
                                  costText != nullptr ? costText->Text() : std::string(),
                                  amountToGrantText != nullptr ? amountToGrantText->Text() : std::string()));
}

void DesperateBuyPopupCanvasController::CanvasWillDisappear() {
    RemoveAdsListener();
    BaseCanvasController::CanvasWillDisappear();
}

void DesperateBuyPopupCanvasController::ReadOffer() {
    // Both members are cleared first, so an offer without an item cannot show or grant what an
    // earlier appearance read.
    desperateBuyCatalogItem_.reset();
    desperateBuyItemData_ = {};
    // The number of continues taken selects the item: the first offer asks with 0, the next with
    // 1. Without statistics it is 0.
    const int used = services_.desperateBuysUsed ? services_.desperateBuysUsed() : 0;
    std::optional<std::string> itemId;
    if (services_.desperateBuyConfiguration != nullptr) itemId = services_.desperateBuyConfiguration->GetItemId(desperateBuyType_, used);
    const lb::CatalogItem* item = itemId && services_.getCatalogItem ? services_.getCatalogItem(*itemId) : nullptr;
    if (item == nullptr) {
        engine::Log::Error(lib::Format(NoItemError, engine::EnumNames<DesperateBuyType>::Name(desperateBuyType_)));
        if (playOnButton != nullptr) playOnButton->interactable = false;
        return;
    }
    // The item is copied, so the popup does not depend on how long the catalogue keeps the
    // looked-up pointer valid. Custom data that cannot be read leaves the default amounts in
    // place.
    desperateBuyCatalogItem_ = *item;
    if (const auto data = lib::bubbleshooter::DesperateBuyItemData::FromJson(item->CustomData)) desperateBuyItemData_ = *data;
}

void DesperateBuyPopupCanvasController::ShowTexts() {
    if (image != nullptr) {
        std::string sprite;
        // The first entry of the type wins if it is listed twice; without a match the image gets
        // an empty name.
        for (const auto& entry : desperateBuyTypeSprites) {
            if (entry.desperateBuyType == desperateBuyType_) {
                sprite = entry.sprite;
                break;
            }
        }
        image->SetSpriteName(sprite);
    }
    const auto phraseOf = [this](std::optional<std::string_view> key) -> std::optional<std::string> {
        if (!key || !services_.phrase) return std::nullopt;
        return services_.phrase(std::string(*key));
    };
    if (const auto headline = phraseOf(playfab::ToHeadlineLocaKey(desperateBuyType_)); headline && headlineText != nullptr) {
        headlineText->SetText(*headline);
    }
    if (costText != nullptr) {
        int price = 0;
        if (desperateBuyCatalogItem_ && lib::playfab::Extensions::TryGetCurrencyPrice(*desperateBuyCatalogItem_, lb::Currency::GE, price)) {
            costText->SetText(std::to_string(price));
        } else if (!desperateBuyCatalogItem_) {
            // Clears a price left from the layout or an earlier appearance.
            costText->SetText("");
        }
    }
    // Time wins over bubbles when it is above zero, and its fraction is cut: 15.9 seconds show as
    // +15, while no time and 10 bubbles show as +10. The description below is filled with the same
    // number.
    const int granted = desperateBuyItemData_.ExtraTime > 0.0f ? static_cast<int>(desperateBuyItemData_.ExtraTime)
                                                               : desperateBuyItemData_.ExtraBubbles;
    if (amountToGrantText != nullptr) amountToGrantText->SetText(lib::Format("+{0}", granted));
    // The phrase is a pattern from the translations: a malformed one is shown as written (logged).
    if (const auto description = phraseOf(playfab::ToDescriptionLocaKey(desperateBuyType_)); description && descriptionText != nullptr) {
        descriptionText->SetText(lib::Format(*description, granted));
    }
}

// Hides the whole button instead of greying it out when no video is ready. It runs at each
// appearance, after each fetch of ads and after a skipped video, since availability can change in
// between.
void DesperateBuyPopupCanvasController::UpdateWatchAdButton() {
    if (watchAdButton == nullptr) return;
    const bool available = services_.adsService != nullptr && services_.adsService->IsRewardedVideoAvailable(REWARDED_VIDEO_PLACEMENT_ID);
    watchAdButton->GetGameObject().SetActive(available);
}

// May be called repeatedly, as on disappearing and again in the destructor: the id is dropped
// after the first removal.
void DesperateBuyPopupCanvasController::RemoveAdsListener() {
    if (adsListener_ && services_.adsService != nullptr) services_.adsService->OnAdsFetched.RemoveListener(*adsListener_);
    adsListener_.reset();
}

void DesperateBuyPopupCanvasController::ShowSpinner(bool shown) {
    if (services_.spinner == nullptr) return;
    if (shown) {
        services_.spinner->ShowSpinner();
    } else {
        services_.spinner->HideSpinner();
    }
}

void DesperateBuyPopupCanvasController::OnPlayOnClicked() {
    if (!desperateBuyCatalogItem_ || !services_.purchaseItem || returned_ || inventoryRefresh_.Waiting()) return;
    // Input goes off before the request starts. The guard above does not cover the request itself,
    // because inventoryRefresh_ is started only after the purchase has succeeded.
    ChangeInteractableState(false);
    ShowSpinner(true);
    // The pointer leads into the popup's own copy of the item, not into the catalogue.
    services_.purchaseItem(&*desperateBuyCatalogItem_, [this, alive = Token()](PurchaseItemResultType result) {
        if (alive.Alive()) OnPurchaseResult(result);
    });
}

void DesperateBuyPopupCanvasController::OnPurchaseResult(PurchaseItemResultType result) {
    switch (result) {
        case PurchaseItemResultType::Succeeded:
            // The spinner stays until the inventory has been read again.
            if (services_.signalBus != nullptr) {
                inventoryRefresh_.Start(*services_.signalBus, desperateBuyCatalogItem_->ItemId, [this] { OnInventoryRefreshed(); });
            } else {
                // Without a bus there is no refresh signal to wait for, so the purchase counts as
                // refreshed at once.
                OnInventoryRefreshed();
            }
            break;
        case PurchaseItemResultType::InsufficientCurrency:
            ShowSpinner(false);
            // Nothing was bought, so returned_ stays false and the offer can still be taken if the
            // player comes back from the shop.
            PerformTransitionWithIdentifier(DESPERATE_BUY_TO_SHOP_POPUP);
            break;
        case PurchaseItemResultType::Error:
            ShowSpinner(false);
            PresentErrorPopup();
            break;
    }
}

void DesperateBuyPopupCanvasController::OnInventoryRefreshed() {
    // The delay and the background signal compete to call ReturnToPlay, and whichever comes first
    // cancels the other.
    desperateBuyCloseDelay_ = tween::DelayedCall(ReturnDelay, [this, alive = Token()] {
        if (alive.Alive()) ReturnToPlay();
    });
    // Subscribing waits until here because going to the background earlier must not continue a
    // level whose item is not yet bought and refreshed.
    if (services_.signalBus != nullptr && !backgroundSubscribed_) {
        services_.signalBus->Subscribe<lib::AppWentToBackgroundSignal>(this, &DesperateBuyPopupCanvasController::OnAppWentToBackground);
        backgroundSubscribed_ = true;
    }
    ShowSpinner(false);
}

void DesperateBuyPopupCanvasController::UnsubscribeBackground() {
    if (!backgroundSubscribed_) return;
    // The flag is cleared first, so the destructor's call after ReturnToPlay does nothing. A bus
    // that has ended is left alone.
    backgroundSubscribed_ = false;
    if (services_.signalBus != nullptr && !services_.signalBus->IsEnded()) {
        services_.signalBus->TryUnsubscribe<lib::AppWentToBackgroundSignal>(this, &DesperateBuyPopupCanvasController::OnAppWentToBackground);
    }
}

void DesperateBuyPopupCanvasController::ReturnToPlay() {
    UnsubscribeBackground();
    desperateBuyCloseDelay_.Kill();
    Continue(desperateBuyItemData_);
}

void DesperateBuyPopupCanvasController::Continue(const lib::bubbleshooter::DesperateBuyItemData& data) {
    if (returned_) return;
    // Set before the signal and the transition, so a handler that leads back here cannot grant the
    // continue twice.
    returned_ = true;
    engine::Log::Info(lib::Format("Continue offer: back to the level with +{0} bubbles, +{1} s, {2} character powers", data.ExtraBubbles,
                                  static_cast<int>(data.ExtraTime), data.GrulkPowers));
    if (services_.signalBus != nullptr) {
        signals::DesperateBuyPurchasedSignal purchased;
        // The id is that of the offered item on both paths, even after a video, where the data
        // carries the video's amount instead. It is empty when the offer has no item.
        purchased.CatalogItem = desperateBuyCatalogItem_ ? desperateBuyCatalogItem_->ItemId : std::string();
        purchased.DesperateBuyItemData = data;
        services_.signalBus->Fire(purchased);
    }
    // The transition follows the signal, so the grant is announced before the popup starts to
    // leave.
    PerformTransitionWithIdentifier(TRANSITION_DESPERATE_BUY_TO_BUBBELESHOOTER);
}

void DesperateBuyPopupCanvasController::OnWatchAdClicked() {
    if (returned_ || inventoryRefresh_.Waiting()) return;
    // Checked before input goes off, so a player without a connection finds the popup as it was. A
    // missing check counts as connected.
    if (services_.hasInternetConnection && !services_.hasInternetConnection()) {
        if (services_.showConnectionInfo) services_.showConnectionInfo();
        return;
    }
    if (services_.adsService == nullptr) return;
    ChangeInteractableState(false);
    ShowSpinner(true);
    services_.adsService->ShowRewardedVideo(REWARDED_VIDEO_PLACEMENT_ID, [this, alive = Token()](const lib::ads::IAdsCallbackData& data) {
        if (alive.Alive()) OnAdResult(data.Result());
    });
}

void DesperateBuyPopupCanvasController::OnAdResult(lib::ads::AdsResult result) {
    // Hidden for every result, before an error popup or the return to the level can follow.
    ShowSpinner(false);
    switch (result) {
        case lib::ads::AdsResult::Completed:
            GrantVideoReward();
            break;
        case lib::ads::AdsResult::Skipped:
            // A skipped video grants nothing but keeps the offer open: input comes back, and the
            // video button is shown only if another one is ready.
            ChangeInteractableState(true);
            UpdateWatchAdButton();
            break;
        case lib::ads::AdsResult::None:
        case lib::ads::AdsResult::Failed:
            PresentErrorPopup();
            break;
    }
}

void DesperateBuyPopupCanvasController::GrantVideoReward() {
    // The video's own amount, never the item's contents (no character powers).
    lib::bubbleshooter::DesperateBuyItemData data;
    const auto* configuration = services_.desperateBuyConfiguration;
    if (configuration != nullptr) {
        // Only the amount matching the offer's type is set. Another type, or a missing
        // configuration, continues with the default data.
        if (desperateBuyType_ == DesperateBuyType::TimeExtender) data.SetExtraTime(configuration->ExtraTimeAmountForWatchingAd());
        if (desperateBuyType_ == DesperateBuyType::ExtraBubbles) data.SetExtraBubbles(configuration->ExtraBubblesAmountForWatchingAd());
    }
    Continue(data);
}

void DesperateBuyPopupCanvasController::PresentErrorPopup() {
    if (services_.presentError) services_.presentError(*this);
}

}  // namespace kq::qb::level_ui
