/*
 * Runs the screens that are raised through static calls, and the quit question. A request sets a
 * static flag and asks the navigator for a new root; the screen registers itself in instance_ in
 * CanvasWillAppear and leaves it in CanvasDidDisappear. Until it is registered, only the flags and
 * stored callbacks know of the request, and the appear methods read them to catch up on a hide or
 * a popup that came early. The quit question keeps no static state and just relays its buttons to
 * two callbacks.
 */
#include "ui/framework/Overlays.hpp"

#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/EventSystem.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::framework {

namespace {

// Presents a self-presenting screen as a root of its own, animated; false without a navigator.
template <class T>
bool PresentOwnRoot(std::function<void(T&)> configure = {}, std::function<void(T*)> completion = {}) {
    storyboard::Navigator* navigator = storyboard::Navigator::Current();
    if (navigator == nullptr) {
        engine::Log::Error(std::string("No navigator to present ") + T::FullName);
        return false;
    }
    navigator->PresentAsRoot<T>(std::move(configure), std::move(completion), true);
    return true;
}

}  // namespace

// ---- spinner ----

void SpinnerCanvasController::Construct(di::SignalBus& signalBus, UIDeviceButtonHandler& handler,
                                        const DefaultTransitionAnimatorConfiguration* configs) {
    BaseOverlayCanvasController::Construct(signalBus, handler);
    transitionAnimator_ = configs != nullptr ? configs->Spinner() : nullptr;
}

void SpinnerCanvasController::Awake() {
    BaseOverlayCanvasController::Awake();
    ChangeInteractableState(false);
    SetAnimatorVendor(this);
}

void SpinnerCanvasController::ResetState() {
    instance_.Reset();
    isShowing_ = false;
    isHiding_ = false;
}

void SpinnerCanvasController::ShowSpinner() {
    // A spinner is up or on its way, so it is enough to withdraw a waiting hide. Show, hide, show
    // during loading thus leaves one spinner up: CanvasDidAppear finds isHiding_ false.
    if (isShowing_) {
        isHiding_ = false;
        return;
    }
    // A live instance with isShowing_ false is one that HideSpinner has already sent away. Kill
    // clears both flags, so they are set for the new spinner only after it.
    if (SpinnerCanvasController* old = instance_.Get()) Kill(*old);
    isShowing_ = true;
    isHiding_ = false;
    PresentOwnRoot<SpinnerCanvasController>();
}

void SpinnerCanvasController::Kill(SpinnerCanvasController& old) {
    if (!old.IsTransitioning()) old.Dismiss(false, {});
    instance_.Reset();
    // From here on the old spinner's CanvasDidDisappear returns early. Otherwise it could clear
    // instance_ and isHiding_ when they already belong to its successor.
    old.isKilled_ = true;
    isHiding_ = false;
    isShowing_ = false;
}

void SpinnerCanvasController::HideSpinner() {
    if (SpinnerCanvasController* spinner = instance_.Get(); spinner != nullptr && !spinner->IsTransitioning()) {
        // Lowered when the dismissal starts, not when it ends, so that a show during the animation
        // brings a new spinner and does not return early.
        isShowing_ = false;
        spinner->Dismiss(true, {});
    }
    // Raised even if nothing could be dismissed yet: CanvasDidAppear sees it and calls this method
    // again. If there is no spinner at all, the next ShowSpinner clears it.
    isHiding_ = true;
}

void SpinnerCanvasController::CanvasWillAppear() {
    BaseOverlayCanvasController::CanvasWillAppear();
    instance_ = engine::ObjectRef<SpinnerCanvasController>(this);
}

void SpinnerCanvasController::CanvasDidAppear() {
    BaseOverlayCanvasController::CanvasDidAppear();
    // A killed spinner must not act on the flag, which by now speaks for the spinner that replaced
    // it.
    if (!isKilled_ && isHiding_) HideSpinner();
}

void SpinnerCanvasController::CanvasDidDisappear() {
    BaseOverlayCanvasController::CanvasDidDisappear();
    if (isKilled_) return;
    instance_.Reset();
    isHiding_ = false;
}

// ---- connection overlay ----

void NoInternetConnectionCanvasController::Awake() {
    BaseOverlayCanvasController::Awake();
    ChangeInteractableState(false);
    SetAnimatorVendor(this);
    engine::GameObject& root = GetGameObject();
    connectionOverlayContainer_ = engine::ObjectRef<engine::GameObject>(FindChild(root, kWaitingPath));
    restartPopupContainer_ = engine::ObjectRef<engine::GameObject>(FindChild(root, kPopupPath));
    restartButton_ = engine::ObjectRef<::ui::Button>(FindChildComponent<::ui::Button>(root, kButtonPath));
    // The overlay starts as the waiting indicator; ConfigurePopup swaps the two containers when a
    // popup is requested.
    if (auto* popup = restartPopupContainer_.Get()) popup->SetActive(false);
    if (auto* waiting = connectionOverlayContainer_.Get()) waiting->SetActive(true);
    // Its button must work while other flows hold UI input locked.
    if (auto* raycaster = root.GetComponent<::ui::GraphicRaycaster>()) raycaster->takesTouchesWhileLocked = true;
}

void NoInternetConnectionCanvasController::ResetState() {
    instance_.Reset();
    showing_ = hiding_ = restartPopupActive_ = isInfoPopup_ = false;
    onPopupClosed_ = nullptr;
}

void NoInternetConnectionCanvasController::ShowOverlay() {
    hiding_ = false;
    // showing_ covers the time from the request until the canvas has appeared, instance_ the time
    // from CanvasWillAppear until it has gone. Testing both leaves no gap between them in which a
    // second overlay could be requested.
    if (showing_ || instance_) return;
    showing_ = true;
    PresentOwnRoot<NoInternetConnectionCanvasController>();
}

void NoInternetConnectionCanvasController::ShowRestartPopup() {
    restartPopupActive_ = true;
    isInfoPopup_ = false;
    RequestPopup();
}

void NoInternetConnectionCanvasController::ShowInfoPopup(std::function<void()> onPopupClosed) {
    onPopupClosed_ = std::move(onPopupClosed);
    restartPopupActive_ = true;
    isInfoPopup_ = true;
    RequestPopup();
}

void NoInternetConnectionCanvasController::RequestPopup() {
    if (!showing_ && !instance_) ShowOverlay();
    // An overlay that is already registered changes in place. For one still on its way the static
    // flags wait, and CanvasWillAppear calls ConfigurePopup.
    if (NoInternetConnectionCanvasController* overlay = instance_.Get()) overlay->ConfigurePopup();
}

void NoInternetConnectionCanvasController::ConfigurePopup() {
    if (::ui::Button* button = restartButton_.Get()) {
        // Clearing the listeners first lets this method run repeatedly: one press still runs one
        // handler, also when an information popup turns into a restart popup.
        button->onClick.RemoveAllListeners();
        if (isInfoPopup_) {
            button->onClick.AddListener([this] { InfoPopupButtonHandler(); });
        } else {
            button->onClick.AddListener([this] { RestartButtonHandler(); });
        }
        button->interactable = true;
    }
    if (auto* waiting = connectionOverlayContainer_.Get()) waiting->SetActive(false);
    if (auto* popup = restartPopupContainer_.Get()) popup->SetActive(true);
    // The popup's content takes touches even before the overlay has appeared; no input state is
    // forced on (the locks others hold stay as they are: the canvas takes touches under them).
    ChangeInteractableState(true);
    engine::Log::Info(isInfoPopup_ ? "Information popup: no connection to the server"
                                   : "Restart popup: the game can be restarted from the bootstrap scene");
    // Before the canvas has appeared no timer starts here; CanvasDidAppear starts it then, so the
    // seconds count from the appearance.
    if (isInfoPopup_ && infoAutoPress_ >= 0.0 && appeared_) StartRoutine(PressInfoAfter(infoAutoPress_));
}

engine::Routine NoInternetConnectionCanvasController::PressInfoAfter(double seconds) {
    co_await engine::WaitRealtime{seconds};
    // Checked again after the wait, since the button may have been pressed meanwhile or the popup
    // turned into a restart popup.
    if (restartPopupActive_ && isInfoPopup_) InfoPopupButtonHandler();
}

void NoInternetConnectionCanvasController::CanvasWillAppear() {
    BaseOverlayCanvasController::CanvasWillAppear();
    instance_ = engine::ObjectRef<NoInternetConnectionCanvasController>(this);
    // A popup requested before this canvas existed is set up now, before the waiting indicator has
    // fully appeared in its place.
    if (restartPopupActive_) ConfigurePopup();
}

void NoInternetConnectionCanvasController::CanvasDidAppear() {
    BaseOverlayCanvasController::CanvasDidAppear();
    appeared_ = true;
    showing_ = false;
    if (restartPopupActive_ && isInfoPopup_ && infoAutoPress_ >= 0.0) StartRoutine(PressInfoAfter(infoAutoPress_));
    else if (!restartPopupActive_) ChangeInteractableState(false);
    if (hiding_) HideOverlay();
}

void NoInternetConnectionCanvasController::HideOverlay() {
    if (restartPopupActive_) return;  // a popup stays until its button is pressed
    if (NoInternetConnectionCanvasController* overlay = instance_.Get(); overlay != nullptr && !overlay->IsTransitioning()) {
        showing_ = false;
        overlay->Dismiss(true, {});
    }
    // Stays raised while the overlay is loading or animating, so that CanvasDidAppear can repeat
    // the hide. ShowOverlay lowers it first, so an old hide does not close a new overlay.
    hiding_ = true;
}

void NoInternetConnectionCanvasController::RestartButtonHandler() {
    // The flag is static and outlives the scene load. Left set, it would make HideOverlay do
    // nothing in the new run and turn the next waiting indicator into a popup.
    restartPopupActive_ = false;
    if (::ui::Button* button = restartButton_.Get()) button->interactable = false;
    engine::Log::Info("Restart popup: restarting from the bootstrap scene");
    // The game starts again: every lock of the old run goes.
    signalBus_->Fire(kq::lib::signals::ChangeInputStateSignal(true, true, true));
    // The overlay lives among the persistent objects: it goes now, or it would cover the new run.
    Dismiss(false, {});
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) {
        scenes->LoadScene(static_cast<int>(kq::lib::scenes::SceneIndex::bootstrap), engine::LoadSceneMode::Single);
    }
}

void NoInternetConnectionCanvasController::InfoPopupButtonHandler() {
    restartPopupActive_ = false;
    isInfoPopup_ = false;
    // With the listener and both flags gone, neither a second press during the closing animation
    // nor a pending automatic press gets here again. The closed callback is not run here but in
    // CanvasDidDisappear.
    if (::ui::Button* button = restartButton_.Get()) button->onClick.RemoveAllListeners();
    Dismiss(true, {});
}

void NoInternetConnectionCanvasController::CanvasDidDisappear() {
    BaseOverlayCanvasController::CanvasDidDisappear();
    if (instance_.Get() == this) instance_.Reset();
    hiding_ = false;
    if (onPopupClosed_) {
        // Taken out of the static before the call, because the callback may itself call
        // ShowInfoPopup and store a new one, which clearing afterwards would erase. instance_ is
        // already reset, so such a request can present a new overlay.
        auto closed = std::move(onPopupClosed_);
        onPopupClosed_ = nullptr;
        engine::Log::Info("Information popup: closed");
        closed();
    }
}

// ---- shared confirmation ----

void GenericConfirmationPopupCanvasController::Awake() {
    engine::GameObject& root = GetGameObject();
    // Buttons that were assigned beforehand win; the template paths are searched only if neither
    // is set. This happens before the base Awake, so that it runs with the buttons in place.
    if (AcceptButton() == nullptr && CancelButton() == nullptr) {
        SetButtons(FindChildComponent<::ui::Button>(root, kAcceptPath), FindChildComponent<::ui::Button>(root, kCancelPath));
    }
    if (OverlayFillDismissButton() == nullptr) SetOverlayFillDismissButton(FindChildComponent<::ui::Button>(root, kFillPath));
    BaseConfirmationPopupCanvasController::Awake();
    SetAnimatorVendor(this);
    // The close button counts as a cancel, so it takes the same path as the cancel button's
    // handler.
    if (auto* close = FindChildComponent<::ui::Button>(root, kClosePath)) close->onClick.AddListener([this] { CancelHandler(); });
}

void GenericConfirmationPopupCanvasController::ShowPopup(std::string text, std::optional<std::string> title,
                                                         std::optional<std::string> acceptText,
                                                         std::optional<std::string> cancelText,
                                                         std::function<void()> onAccept, std::function<void()> onCancel,
                                                         bool dismissOnAccept, bool dismissOnCancel) {
    // requested_ alone guards the time before CanvasWillAppear, when there is no instance to see
    // yet.
    if (instance_ || requested_) {
        engine::Log::Warning("A confirmation popup is already shown; this one is dropped: " + text);
        return;
    }
    requested_ = true;
    // The lambda owns the texts and callbacks, so it does not depend on this call's parameters
    // whenever the navigator runs it.
    const bool presented = PresentOwnRoot<GenericConfirmationPopupCanvasController>(
        [text = std::move(text), title = std::move(title), acceptText = std::move(acceptText),
         cancelText = std::move(cancelText), onAccept = std::move(onAccept), onCancel = std::move(onCancel),
         dismissOnAccept, dismissOnCancel](GenericConfirmationPopupCanvasController& popup) {
            popup.SetText(text);
            if (title) popup.SetTitle(*title);
            if (acceptText) popup.SetAcceptButtonText(*acceptText);
            if (cancelText) popup.SetCancelButtonText(*cancelText);
            if (onAccept) popup.OnAccepted.AddListener(onAccept);
            if (onCancel) popup.OnCancelled.AddListener(onCancel);
            popup.dismissOnAccept = dismissOnAccept;
            popup.dismissOnCancel = dismissOnCancel;
        },
        [](GenericConfirmationPopupCanvasController* made) {
            if (made == nullptr) requested_ = false;  // it could not be made: the next request may try
        });
    // Without a navigator nothing was handed over and the completion above never runs, so the flag
    // is lowered here; otherwise each later request would be dropped.
    if (!presented) requested_ = false;
}

void GenericConfirmationPopupCanvasController::HidePopup() {
    if (GenericConfirmationPopupCanvasController* popup = instance_.Get()) popup->Dismiss();
}

::ui::Label* GenericConfirmationPopupCanvasController::LabelAt(const char* path) const {
    return FindChildComponent<::ui::Label>(GetGameObject(), path);
}

// Defines a getter and setter pair for one label. The label is looked up on each call and not
// cached, so the pair does not rely on Awake having run. If the path finds no label, the getter
// returns an empty string and the setter does nothing.
#define QB_LABEL_PROPERTY(Getter, Setter, path)                                \
    std::string GenericConfirmationPopupCanvasController::Getter() const {   \
        ::ui::Label* label = LabelAt(path);                                    \
        return label != nullptr ? label->Text() : std::string();              \
    }                                                                          \
    void GenericConfirmationPopupCanvasController::Setter(std::string text) { \
        if (::ui::Label* label = LabelAt(path)) label->SetText(std::move(text)); \
    }
QB_LABEL_PROPERTY(Title, SetTitle, kTitlePath)
QB_LABEL_PROPERTY(Text, SetText, kTextPath)
QB_LABEL_PROPERTY(AcceptButtonText, SetAcceptButtonText, kAcceptLabelPath)
QB_LABEL_PROPERTY(CancelButtonText, SetCancelButtonText, kCancelLabelPath)
#undef QB_LABEL_PROPERTY

void GenericConfirmationPopupCanvasController::CanvasWillAppear() {
    BaseConfirmationPopupCanvasController::CanvasWillAppear();
    instance_ = engine::ObjectRef<GenericConfirmationPopupCanvasController>(this);
}

void GenericConfirmationPopupCanvasController::CanvasDidDisappear() {
    BaseConfirmationPopupCanvasController::CanvasDidDisappear();
    // Only the registered popup frees the place for the next request; another instance that
    // disappears leaves both statics alone.
    if (instance_.Get() == this) {
        instance_.Reset();
        requested_ = false;
    }
}

// ---- quit question ----

void QuitApplicationConfirmationPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    SetAnimatorVendor(this);
}

void QuitApplicationConfirmationPopupCanvasController::SetCallbacks(std::function<void()> onQuit,
                                                                    std::function<void()> onContinue) {
    // Both callbacks are replaced together, and either may be empty, as the handlers test before
    // calling. Neither handler closes the screen itself; that is left to the callbacks.
    onQuit_ = std::move(onQuit);
    onContinue_ = std::move(onContinue);
}

void QuitApplicationConfirmationPopupCanvasController::OnQuitButtonPressed() {
    if (onQuit_) onQuit_();
}

void QuitApplicationConfirmationPopupCanvasController::OnContinueButtonPressed() {
    if (onContinue_) onContinue_();
}

void QuitApplicationConfirmationPopupCanvasController::Dismiss() {
    if (IsTransitioning()) return;
    // Answers the question with continue but takes nothing down itself, unlike the inherited
    // Dismiss that takes arguments.
    if (onContinue_) onContinue_();
}

}  // namespace qb::ui::framework
