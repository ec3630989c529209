#pragma once
// The popup shown instead of the pregame screen or the level when the player has no life: refill
// the lives with coins or watch a rewarded video. As soon as lives are back (either way, or a life
// regenerated meanwhile) it hands over to its opener: it performs the configured edge (the main
// screen's case: on to the pregame screen) and runs the configured callback (the pregame screen's
// play action in the level scene). While a purchase runs the popup is locked under the spinner and
// the device back button is off; not enough coins opens the shop popup over it, a failure the
// error popup.
#include <functional>
#include <optional>
#include <string>

#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/ads/IAdsService.hpp"
#include "foundation/backend/ILivesService.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "ui/popups/ILivesPurchaseService.hpp"

namespace qb::ui::popups {

class OutOfLivesCanvasController final : public framework::BaseCanvasController, public framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.OutOfLivesCanvasController";
    static constexpr const char* kTemplate = "OutOfLivesPopup";
    static constexpr const char* OUT_OF_LIVES__TO__SHOP_POPUP = "OutOfLives->ShopPopup";
    static constexpr const char* kDescriptionKey = "mg_outoflives_buyextralives_name";
    // The template's parts.
    static constexpr const char* kCostTextPath = "Frame/PlayOn/Cost";
    static constexpr const char* kExtraLivesCountTextPath = "Frame/ExtraLives";
    static constexpr const char* kDescriptionTextPath = "Frame/Description";
    static constexpr const char* kPlayOnButtonPath = "Frame/PlayOn";
    static constexpr const char* kWatchAdButtonPath = "Frame/WatchAd";
    static constexpr const char* kCloseButtonPath = "Frame/Close";

    using Inject = di::Deps<di::SignalBus&, kq::lib::backend::ILivesService&, ILivesPurchaseService&,
                            kq::lib::localisation::LocalisationService*, framework::UIDeviceButtonHandler*,
                            kq::lib::ads::IAdsService&, kq::lib::spinner::ISpinner*>;
    void Construct(di::SignalBus& signalBus, kq::lib::backend::ILivesService& livesService,
                   ILivesPurchaseService& livesPurchaseService,
                   kq::lib::localisation::LocalisationService* localisationService,
                   framework::UIDeviceButtonHandler* uiDeviceButtonHandler, kq::lib::ads::IAdsService& adsService,
                   kq::lib::spinner::ISpinner* spinner);
    ~OutOfLivesCanvasController() override;

    // Called by the opener before the popup is shown, for this presentation.
    void Setup(std::function<void()> playOnCallback, std::optional<std::string> transition);
    void OnPlayButtonClicked();
    void OnWatchAdClicked();
    // Closes the popup, animated, unless a transition is running (close and back buttons).
    void Dismiss() override;
    using CanvasController::Dismiss;

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;
    void CanvasWillDisappear() override;

    ::ui::Button* PlayOnButton() const { return playOnButton_.Get(); }
    ::ui::Button* WatchAdButton() const { return watchAdButton_.Get(); }
    std::string CostText() const { return TextOf(costText_); }
    std::string ExtraLivesCountText() const { return TextOf(extraLivesCountText_); }
    std::string DescriptionText() const { return TextOf(descriptionText_); }

protected:
    void Awake() override;

private:
    void OnUpdatedLivesState(const kq::lib::backend::UpdatedLivesStateSignal&) { CheckLives(); }
    void CheckLives();
    void PreparePurchase();
    void OnPurchaseResult(kq::qb::playfab::PurchaseItemResultType result);
    void RestoreAfterPurchase();
    void UpdateWatchAdButton();
    void UnsubscribeLivesState();
    void RemoveAdsListener();
    void RemovePurchaseListener();
    static std::string TextOf(const engine::ObjectRef<::ui::Label>& label);

    di::SignalBus* signalBus_ = nullptr;
    kq::lib::backend::ILivesService* livesService_ = nullptr;
    ILivesPurchaseService* livesPurchaseService_ = nullptr;
    kq::lib::localisation::LocalisationService* localisationService_ = nullptr;
    framework::UIDeviceButtonHandler* uiDeviceButtonHandler_ = nullptr;
    kq::lib::ads::IAdsService* adsService_ = nullptr;
    kq::lib::spinner::ISpinner* spinner_ = nullptr;

    engine::ObjectRef<::ui::Label> costText_, extraLivesCountText_, descriptionText_;
    engine::ObjectRef<::ui::Button> playOnButton_, watchAdButton_;
    std::function<void()> playOnCallback_;
    std::optional<std::string> transition_;
    bool livesStateSubscribed_ = false;
    std::optional<::ui::Event<const kq::lib::ads::IAdsFetchCallbackData&>::ListenerId> adsListener_;
    std::optional<::ui::Event<kq::qb::playfab::PurchaseItemResultType>::ListenerId> purchaseListener_;
};

}  // namespace qb::ui::popups
