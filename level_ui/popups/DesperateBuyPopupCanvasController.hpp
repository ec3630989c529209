#pragma once
// The continue offer over a lost level: buy a continue with coins (play on), watch a rewarded
// video for a smaller free one, or refuse (the layout's close edge to the retry popup). What a
// continue grants and costs is the catalogue item of the offer's type at the index of the
// continues already taken in this level. A bought continue waits for the inventory to refresh
// (at most 5 s of real time), then returns to the level once, 1 s later or at once when the app
// goes to the background. An offer type without a catalogue item shows no cost and keeps play on
// off (logged); the video and the close stay.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/ads/IAdsService.hpp"
#include "foundation/backend/CatalogItem.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "level/config/DesperateBuyConfiguration.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level/signals/DesperateBuyItemData.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level_ui/popups/CoinPurchase.hpp"
#include "level_ui/popups/InventoryRefreshWait.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "level_ui/popups/PhraseLookup.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace kq::qb::level_ui {

class DesperateBuyContentController;

struct DesperateBuyTypeToSprite {
    bubbleshooter::DesperateBuyType desperateBuyType = bubbleshooter::DesperateBuyType::None;
    std::string sprite;
};

class DesperateBuyPopupCanvasController final : public ::qb::ui::framework::BaseCanvasController, public IDesperateBuyPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.DesperateBuyPopupCanvasController";
    static constexpr const char* REWARDED_VIDEO_PLACEMENT_ID = "Quillaby_Rewarded_LevelExtend";
    static constexpr const char* DESPERATE_BUY_TO_SHOP_POPUP = "DesperateBuy->ShopPopup";
    static constexpr const char* TRANSITION_DESPERATE_BUY_TO_BUBBELESHOOTER = "DesperateBuy->BubbleShooter";
    static constexpr const char* OfferSound = "ui_desperatebuy_popup";
    static constexpr const char* NoItemError = "The {0} continue offer has no catalogue item: play on is off";
    // Scaled seconds between the refreshed inventory and the return to the level.
    static constexpr float ReturnDelay = 1.0f;

    // The layout's parts.
    ::ui::Label* costText = nullptr;
    ::ui::Label* amountToGrantText = nullptr;
    ::ui::Label* headlineText = nullptr;
    ::ui::Label* descriptionText = nullptr;
    ::ui::Button* playOnButton = nullptr;
    ::ui::Button* watchAdButton = nullptr;
    // The refusal: the layout's close control fires the layout's edge (to the retry popup).
    ::ui::Button* closeButton = nullptr;
    std::string closeTransition;
    std::vector<DesperateBuyTypeToSprite> desperateBuyTypeSprites;
    ::ui::Image* image = nullptr;
    DesperateBuyContentController* desperateBuyContentController = nullptr;

    struct Services {
        di::SignalBus* signalBus = nullptr;
        CatalogItemLookup getCatalogItem;
        CoinPurchase purchaseItem;
        // The phrase of a text key in the current language, or none.
        PhraseLookup phrase;
        lib::ads::IAdsService* adsService = nullptr;
        // The continues already taken in this level.
        std::function<int()> desperateBuysUsed;
        const bubbleshooter::DesperateBuyConfiguration* desperateBuyConfiguration = nullptr;
        lib::spinner::ISpinner* spinner = nullptr;
        std::function<bool()> hasInternetConnection;
        // The connection information popup.
        std::function<void()> showConnectionInfo;
        // The error popup with its default texts, over this popup.
        std::function<void(storyboard::CanvasController&)> presentError;
        // The headless answer of the level, which this popup takes over when it comes into view.
        bubbleshooter::DesperateBuyPopupPolicy* policy = nullptr;
    };
    void Construct(Services services);
    // The level scene's injection: every service is optional.
    using Inject = di::Deps<di::SignalBus&, playfab::InventoryService*, playfab::PurchaseItemService*,
                            const lib::localisation::LocalisationService*, lib::ads::IAdsService*,
                            bubbleshooter::BubbleShooterStatisticManager*, const bubbleshooter::DesperateBuyConfiguration*,
                            lib::spinner::ISpinner*, bubbleshooter::DesperateBuyPopupPolicy*>;
    void Construct(di::SignalBus& signalBus, playfab::InventoryService* inventoryService,
                   playfab::PurchaseItemService* purchaseItemService,
                   const lib::localisation::LocalisationService* localisationService, lib::ads::IAdsService* adsService,
                   bubbleshooter::BubbleShooterStatisticManager* bubbleShooterStatisticManager,
                   const bubbleshooter::DesperateBuyConfiguration* desperateBuyConfiguration, lib::spinner::ISpinner* spinner,
                   bubbleshooter::DesperateBuyPopupPolicy* policy);
    ~DesperateBuyPopupCanvasController() override;

    void Setup(bubbleshooter::DesperateBuyType type) override { desperateBuyType_ = type; }
    bubbleshooter::DesperateBuyType OfferType() const { return desperateBuyType_; }
    const lib::backend::CatalogItem* OfferedItem() const { return desperateBuyCatalogItem_ ? &*desperateBuyCatalogItem_ : nullptr; }
    const lib::bubbleshooter::DesperateBuyItemData& OfferedItemData() const { return desperateBuyItemData_; }

    void OnPlayOnClicked();
    void OnWatchAdClicked();
    void PresentErrorPopup();

    void CanvasWillAppear() override;
    void CanvasWillDisappear() override;

protected:
    void Awake() override;

private:
    void ReadOffer();
    void ShowTexts();
    void UpdateWatchAdButton();
    void RemoveAdsListener();
    void OnPurchaseResult(playfab::PurchaseItemResultType result);
    void OnInventoryRefreshed();
    void OnAppWentToBackground() { ReturnToPlay(); }
    void ReturnToPlay();
    void OnAdResult(lib::ads::AdsResult result);
    void GrantVideoReward();
    void Continue(const lib::bubbleshooter::DesperateBuyItemData& data);
    void ShowSpinner(bool shown);
    void UnsubscribeBackground();

    Services services_;
    bubbleshooter::DesperateBuyType desperateBuyType_ = bubbleshooter::DesperateBuyType::None;
    std::optional<lib::backend::CatalogItem> desperateBuyCatalogItem_;
    lib::bubbleshooter::DesperateBuyItemData desperateBuyItemData_;
    InventoryRefreshWait inventoryRefresh_;
    tween::Tween desperateBuyCloseDelay_;
    bool backgroundSubscribed_ = false;
    bool returned_ = false;
    std::optional<::ui::Event<const lib::ads::IAdsFetchCallbackData&>::ListenerId> adsListener_;
};

}  // namespace kq::qb::level_ui
