#pragma once
// The screens any code can raise without holding a screen: the busy spinner, the connection
// overlay with its restart and information popups, the shared confirmation popup, and the quit
// question. The first three present themselves as roots of their own through static calls and
// keep their live instance in a static; each is its own animator vendor.
//
// Spinner: one flag, not a count. A hide while it loads or appears is carried out as soon as it
// has appeared; a show during the hide animation detaches the leaving spinner (it no longer
// touches the state) and brings a new one.
//
// Connection overlay: ShowOverlay shows the waiting indicator, HideOverlay hides it (ignored
// while a popup is requested); ShowRestartPopup and ShowInfoPopup turn it into the popup in
// place (or bring it up as the popup). The restart button loads the bootstrap scene alone; the
// information button closes the overlay and then runs the closed callback once. The overlay's
// canvas takes touches while UI input is locked, so its button works without wiping the locks
// other flows hold.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/BaseConfirmationPopupCanvasController.hpp"
#include "ui/framework/BaseOverlayCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace qb::ui::framework {

// A screen that brings its own animator (set from its template or configuration; null: the
// edge's, which is "Instant" for a root).
class OwnTransitionAnimator : public storyboard::IAnimatorVendor {
public:
    void SetTransitionAnimator(std::shared_ptr<storyboard::ITransitionAnimator> animator) {
        transitionAnimator_ = std::move(animator);
    }
    std::shared_ptr<storyboard::ITransitionAnimator> TransitioningAnimatorForContext(
        const storyboard::TransitionContext&) override {
        return transitionAnimator_;
    }

protected:
    std::shared_ptr<storyboard::ITransitionAnimator> transitionAnimator_;
};

class SpinnerCanvasController : public BaseOverlayCanvasController, public OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.SpinnerCanvasController";
    using InjectMembers = di::Deps<di::SignalBus&, UIDeviceButtonHandler&, const DefaultTransitionAnimatorConfiguration*>;
    void Construct(di::SignalBus& signalBus, UIDeviceButtonHandler& handler,
                   const DefaultTransitionAnimatorConfiguration* configs);

    static void ShowSpinner();
    static void HideSpinner();
    static SpinnerCanvasController* Instance() { return instance_.Get(); }
    static bool IsShowing() { return isShowing_; }
    static bool IsHiding() { return isHiding_; }
    // Forgets every spinner (the project context ends, tests start afresh).
    static void ResetState();
    bool IsKilled() const { return isKilled_; }

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;
    void CanvasDidDisappear() override;

protected:
    void Awake() override;

private:
    static void Kill(SpinnerCanvasController& old);

    static inline engine::ObjectRef<SpinnerCanvasController> instance_;
    static inline bool isShowing_ = false;
    static inline bool isHiding_ = false;
    bool isKilled_ = false;
};

class NoInternetConnectionCanvasController : public BaseOverlayCanvasController, public OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.NoInternetConnectionCanvasController";
    // The template's parts: the waiting indicator, the popup and its one button.
    static constexpr const char* kWaitingPath = "Waiting";
    static constexpr const char* kPopupPath = "Popup";
    static constexpr const char* kButtonPath = "Popup/Frame/Button";

    static void ShowOverlay();
    static void HideOverlay();
    static void ShowRestartPopup();
    static void ShowInfoPopup(std::function<void()> onPopupClosed);
    static NoInternetConnectionCanvasController* Instance() { return instance_.Get(); }
    static bool IsShowing() { return showing_; }
    static bool IsHiding() { return hiding_; }
    static bool IsRestartPopupActive() { return restartPopupActive_; }
    static bool IsInfoPopup() { return isInfoPopup_; }
    // Real seconds after the information popup has appeared at which its button presses itself
    // (runs without a player); below 0, never (the default).
    static void SetInfoPopupAutoPress(double seconds) { infoAutoPress_ = seconds; }
    static void ResetState();

    ::ui::Button* RestartButton() const { return restartButton_.Get(); }
    engine::GameObject* ConnectionOverlayContainer() const { return connectionOverlayContainer_.Get(); }
    engine::GameObject* RestartPopupContainer() const { return restartPopupContainer_.Get(); }

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;
    void CanvasDidDisappear() override;

    void RestartButtonHandler();
    void InfoPopupButtonHandler();

protected:
    void Awake() override;

private:
    static void RequestPopup();
    void ConfigurePopup();
    engine::Routine PressInfoAfter(double seconds);

    static inline engine::ObjectRef<NoInternetConnectionCanvasController> instance_;
    static inline bool showing_ = false;
    static inline bool hiding_ = false;
    static inline bool restartPopupActive_ = false;
    static inline bool isInfoPopup_ = false;
    static inline std::function<void()> onPopupClosed_;
    static inline double infoAutoPress_ = -1.0;

    engine::ObjectRef<engine::GameObject> connectionOverlayContainer_;
    engine::ObjectRef<engine::GameObject> restartPopupContainer_;
    engine::ObjectRef<::ui::Button> restartButton_;
    bool appeared_ = false;
};

class GenericConfirmationPopupCanvasController : public BaseConfirmationPopupCanvasController,
                                                 public OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.GenericConfirmationPopupCanvasController";
    // The template's parts.
    static constexpr const char* kTitlePath = "Frame/Title";
    static constexpr const char* kTextPath = "Frame/Text";
    static constexpr const char* kAcceptPath = "Frame/Accept";
    static constexpr const char* kCancelPath = "Frame/Cancel";
    static constexpr const char* kAcceptLabelPath = "Frame/Accept/Label";
    static constexpr const char* kCancelLabelPath = "Frame/Cancel/Label";
    static constexpr const char* kClosePath = "Frame/Close";
    static constexpr const char* kFillPath = "Fill";

    // Null texts keep the template's. Dropped, with a warning, while one is shown.
    static void ShowPopup(std::string text, std::optional<std::string> title, std::optional<std::string> acceptText,
                          std::optional<std::string> cancelText, std::function<void()> onAccept,
                          std::function<void()> onCancel, bool dismissOnAccept, bool dismissOnCancel);
    static void HidePopup();
    static GenericConfirmationPopupCanvasController* Instance() { return instance_.Get(); }
    static void ResetState() {
        instance_.Reset();
        requested_ = false;
    }

    std::string Title() const;
    void SetTitle(std::string text);
    std::string Text() const;
    void SetText(std::string text);
    std::string AcceptButtonText() const;
    void SetAcceptButtonText(std::string text);
    std::string CancelButtonText() const;
    void SetCancelButtonText(std::string text);

    void CanvasWillAppear() override;
    void CanvasDidDisappear() override;

protected:
    void Awake() override;

private:
    ::ui::Label* LabelAt(const char* path) const;
    static inline engine::ObjectRef<GenericConfirmationPopupCanvasController> instance_;
    static inline bool requested_ = false;  // from the request until it has gone
};

class QuitApplicationConfirmationPopupCanvasController : public BaseCanvasController,
                                                         public IDismissable,
                                                         public OwnTransitionAnimator {
public:
    static constexpr const char* FullName = "KQ.QB.UI.QuitApplicationConfirmationPopupCanvasController";
    void SetCallbacks(std::function<void()> onQuit, std::function<void()> onContinue);
    void OnQuitButtonPressed();
    void OnContinueButtonPressed();
    // The back button: continue, unless it is animating.
    void Dismiss() override;
    using CanvasController::Dismiss;

protected:
    void Awake() override;

private:
    std::function<void()> onQuit_;
    std::function<void()> onContinue_;
};

}  // namespace qb::ui::framework
