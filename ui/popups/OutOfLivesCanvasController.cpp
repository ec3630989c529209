/*
 * Runs the popup a player meets with no lives left, offering a refill for currency or through an
 * ad. Either button locks the screen, shows the spinner and registers a listener before sending
 * the request to the lives purchase service. A failed purchase unlocks the screen, while a
 * successful one leaves it locked, because the way out depends on the lives state and not on the
 * purchase result. CheckLives is that way out: once lives exist it performs the transition and
 * runs the callback given to Setup, so Setup has to come before the screen appears.
 */
#include "ui/popups/OutOfLivesCanvasController.hpp"

#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"

namespace qb::ui::popups {

using kq::lib::backend::LivesState;
using kq::lib::backend::UpdatedLivesStateSignal;
using kq::qb::playfab::PurchaseItemResultType;

// Only the addresses are kept, so the services must outlive this controller, whose destructor
// still uses the bus, the ads service and the purchase service. The three pointer parameters may
// be null and are checked before use.
void OutOfLivesCanvasController::Construct(di::SignalBus& signalBus, kq::lib::backend::ILivesService& livesService,
                                           ILivesPurchaseService& livesPurchaseService,
                                           kq::lib::localisation::LocalisationService* localisationService,
                                           framework::UIDeviceButtonHandler* uiDeviceButtonHandler,
                                           kq::lib::ads::IAdsService& adsService, kq::lib::spinner::ISpinner* spinner) {
    signalBus_ = &signalBus;
    livesService_ = &livesService;
    livesPurchaseService_ = &livesPurchaseService;
    localisationService_ = localisationService;
    uiDeviceButtonHandler_ = uiDeviceButtonHandler;
    adsService_ = &adsService;
    spinner_ = spinner;
}

// Covers destruction without a prior disappearance, and drops the purchase listener, which
// CanvasWillDisappear leaves in place. Each helper does nothing when its registration is already
// gone.
OutOfLivesCanvasController::~OutOfLivesCanvasController() {
    UnsubscribeLivesState();
    RemoveAdsListener();
    RemovePurchaseListener();
}

// A part missing from the template leaves its reference empty, and later code skips it.
void OutOfLivesCanvasController::Awake() {
    BaseCanvasController::Awake();
    engine::GameObject& root = GetGameObject();
    auto labelAt = [&root](const char* path) {
        return engine::ObjectRef<::ui::Label>(framework::FindChildComponent<::ui::Label>(root, path));
    };
    costText_ = labelAt(kCostTextPath);
    extraLivesCountText_ = labelAt(kExtraLivesCountTextPath);
    descriptionText_ = labelAt(kDescriptionTextPath);
    if (auto* playOn = framework::FindChildComponent<::ui::Button>(root, kPlayOnButtonPath)) {
        playOnButton_ = engine::ObjectRef<::ui::Button>(playOn);
        playOn->onClick.AddListener([this] { OnPlayButtonClicked(); });
    }
    if (auto* watchAd = framework::FindChildComponent<::ui::Button>(root, kWatchAdButtonPath)) {
        watchAdButton_ = engine::ObjectRef<::ui::Button>(watchAd);
        watchAd->onClick.AddListener([this] { OnWatchAdClicked(); });
    }
    if (auto* close = framework::FindChildComponent<::ui::Button>(root, kCloseButtonPath)) {
        close->onClick.AddListener([this] { Dismiss(); });
    }
}

// Both arguments are optional in effect: an empty callback or transition is skipped. If both are
// set, the transition starts first and the callback follows.
void OutOfLivesCanvasController::Setup(std::function<void()> playOnCallback, std::optional<std::string> transition) {
    playOnCallback_ = std::move(playOnCallback);
    transition_ = std::move(transition);
}

std::string OutOfLivesCanvasController::TextOf(const engine::ObjectRef<::ui::Label>& label) {
    const ::ui::Label* l = label.Get();
    return l != nullptr ? l->Text() : std::string();
}

void OutOfLivesCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    // A successful purchase never unlocks the buttons by itself, so a screen shown again could
    // otherwise start with dead buttons.
    for (::ui::Button* button : {playOnButton_.Get(), watchAdButton_.Get()}) {
        if (button != nullptr) button->interactable = true;
    }
    // The check on adsListener_ keeps a repeated appearance from adding a second listener. The
    // token turns a late call into a no-op once the screen is gone.
    if (adsService_ != nullptr && !adsListener_) {
        adsListener_ = adsService_->OnAdsFetched.AddListener(
            [this, alive = Token()](const kq::lib::ads::IAdsFetchCallbackData&) {
                if (alive.Alive()) UpdateWatchAdButton();
            });
    }
    const int maxLives = livesService_ != nullptr ? livesService_->MaxLives() : 0;
    if (auto* cost = costText_.Get()) {
        cost->SetText(std::to_string(livesPurchaseService_ != nullptr ? livesPurchaseService_->GetRefillLivesHcPrice() : 0));
    }
    // With a maximum of 5 lives the label reads "+5"; without a lives service it reads "+0".
    if (auto* extra = extraLivesCountText_.Get()) extra->SetText(kq::lib::Format("+{0}", std::to_string(maxLives)));
    std::string phrase;
    // If the phrase can't be found, the label keeps the text it already has.
    if (auto* description = descriptionText_.Get(); description != nullptr && localisationService_ != nullptr &&
                                                    localisationService_->Initialized() &&
                                                    localisationService_->TryGetPhrase(kDescriptionKey, phrase)) {
        description->SetText(kq::lib::Format(phrase, std::to_string(maxLives)));
    }
    UpdateWatchAdButton();
}

void OutOfLivesCanvasController::CanvasDidAppear() {
    BaseCanvasController::CanvasDidAppear();
    // Dropping an earlier subscription first keeps the handler registered once, however often the
    // screen appears.
    UnsubscribeLivesState();
    if (signalBus_ != nullptr) {
        signalBus_->Subscribe<UpdatedLivesStateSignal>(this, &OutOfLivesCanvasController::OnUpdatedLivesState);
        livesStateSubscribed_ = true;
    }
    // Lives may have come back before the subscription existed, and no signal would report that.
    // Checking after subscribing leaves no gap between the two.
    CheckLives();
}

void OutOfLivesCanvasController::CanvasWillDisappear() {
    BaseCanvasController::CanvasWillDisappear();
    UnsubscribeLivesState();
    RemoveAdsListener();
}

void OutOfLivesCanvasController::CheckLives() {
    if (livesService_ == nullptr || livesService_->State() == LivesState::NoLives) return;
    // Unsubscribing comes first so that further lives signals can't start the transition or the
    // callback a second time.
    UnsubscribeLivesState();
    if (transition_) {
        // Undoes the locks of PreparePurchase, which a successful purchase leaves on, before
        // moving to the next screen.
        if (spinner_ != nullptr) spinner_->HideSpinner();
        ChangeInteractableState(true);
        if (uiDeviceButtonHandler_ != nullptr) uiDeviceButtonHandler_->SetActive(true);
        PerformTransitionWithIdentifier(*transition_);
    }
    if (playOnCallback_) {
        // The callback may leave this screen behind (the level scene loads); keep it alive here.
        const std::function<void()> callback = playOnCallback_;
        // Must stay the last step, since members may no longer exist once the callback returns.
        callback();
    }
}

// Must run before the request is sent, so that even a result delivered during the call finds the
// listener.
void OutOfLivesCanvasController::PreparePurchase() {
    ChangeInteractableState(false);
    if (uiDeviceButtonHandler_ != nullptr) uiDeviceButtonHandler_->SetActive(false);
    if (spinner_ != nullptr) spinner_->ShowSpinner();
    // Replaces a listener left from an earlier request, so one result is handled once.
    RemovePurchaseListener();
    if (livesPurchaseService_ != nullptr) {
        purchaseListener_ = livesPurchaseService_->OnPurchaseResult.AddListener(
            [this, alive = Token()](PurchaseItemResultType result) {
                if (alive.Alive()) OnPurchaseResult(result);
            });
    }
}

void OutOfLivesCanvasController::OnPlayButtonClicked() {
    if (livesPurchaseService_ == nullptr) return;
    PreparePurchase();
    livesPurchaseService_->RefillLivesWithHc();
}

void OutOfLivesCanvasController::OnWatchAdClicked() {
    if (livesPurchaseService_ == nullptr) return;
    PreparePurchase();
    livesPurchaseService_->WatchAdForLives();
}

void OutOfLivesCanvasController::RestoreAfterPurchase() {
    if (spinner_ != nullptr) spinner_->HideSpinner();
    if (uiDeviceButtonHandler_ != nullptr) uiDeviceButtonHandler_->SetActive(true);
    ChangeInteractableState(true);
}

void OutOfLivesCanvasController::OnPurchaseResult(PurchaseItemResultType result) {
    // The listener serves a single result; the next click registers a new one.
    RemovePurchaseListener();
    switch (result) {
        case PurchaseItemResultType::Succeeded:
            // The spinner and the locks stay until the lives state changes.
            break;
        case PurchaseItemResultType::InsufficientCurrency:
            // Unlocks before leaving for the shop, so the player finds a usable screen on coming
            // back.
            RestoreAfterPurchase();
            UpdateWatchAdButton();
            PerformTransitionWithIdentifier(OUT_OF_LIVES__TO__SHOP_POPUP);
            break;
        case PurchaseItemResultType::Error:
            RestoreAfterPurchase();
            ErrorPopupCanvasController::Present(*this, std::nullopt, std::nullopt, std::nullopt, true);
            break;
    }
}

void OutOfLivesCanvasController::UpdateWatchAdButton() {
    ::ui::Button* watchAd = watchAdButton_.Get();
    if (watchAd == nullptr) return;
    // Hides the whole button when no ad can be watched, instead of greying it out. This runs on
    // appearance, when ads are fetched and after a purchase that lacked currency.
    watchAd->GetGameObject().SetActive(livesPurchaseService_ != nullptr && livesPurchaseService_->WatchAdForLivesAvailable());
}

void OutOfLivesCanvasController::Dismiss() {
    // A tap on close during a running transition is ignored, not queued.
    if (IsTransitioning()) return;
    CanvasController::Dismiss(true, {});
}

void OutOfLivesCanvasController::UnsubscribeLivesState() {
    if (!livesStateSubscribed_ || signalBus_ == nullptr) return;
    // The flag makes repeated calls harmless, which matters because appearing, disappearing,
    // CheckLives and the destructor all call this.
    livesStateSubscribed_ = false;
    signalBus_->TryUnsubscribe<UpdatedLivesStateSignal>(this, &OutOfLivesCanvasController::OnUpdatedLivesState);
}

void OutOfLivesCanvasController::RemoveAdsListener() {
    if (adsListener_ && adsService_ != nullptr) adsService_->OnAdsFetched.RemoveListener(*adsListener_);
    adsListener_.reset();
}

void OutOfLivesCanvasController::RemovePurchaseListener() {
    if (purchaseListener_ && livesPurchaseService_ != nullptr) livesPurchaseService_->OnPurchaseResult.RemoveListener(*purchaseListener_);
    purchaseListener_.reset();
}

}  // namespace qb::ui::popups
