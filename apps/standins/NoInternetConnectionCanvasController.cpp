/*
 * Keeps the state of a connecting overlay, an information popup and a restart popup, and reports
 * each change to the log instead of drawing anything. The state is static, so the calls work with
 * or without an instance; an instance matters only for restarting, because it holds the signal bus
 * and the scene manager. Showing the restart popup also raises the overlay and pins it until the
 * restart button is pressed. The information popup runs on its own: it opens, optionally registers
 * a frame hook that watches the clock, and on closing removes the hook and runs the waiting
 * callback. The gateway reaches all this through the interface object that Popups() returns.
 */
#include "apps/standins/NoInternetConnectionCanvasController.hpp"

#include "foundation/scenes/SceneIndex.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace kq::standins {

NoInternetConnectionCanvasController::NoInternetConnectionCanvasController(di::SignalBus& signalBus,
                                                                           engine::SceneManager& scenes)
    : signalBus_(signalBus), scenes_(scenes) {
    // The newest instance takes over as the one the restart button acts on, and the popups start
    // afresh with it. A callback still waiting on an information popup is dropped here without
    // being run. The close delay is left alone, so a value set before construction still holds.
    current_ = this;
    restartPopupActive_ = false;
    overlayShown_ = false;
    infoPopupOpen_ = false;
    infoPopupClosed_ = nullptr;
}

NoInternetConnectionCanvasController::~NoInternetConnectionCanvasController() {
    // Cleared only by the instance that is still current: if a newer one was built before this one
    // is destroyed, the pointer already belongs to the newer one and must stay.
    if (current_ == this) current_ = nullptr;
}

void NoInternetConnectionCanvasController::ShowRestartPopup() {
    // Repeated requests while the popup is active change nothing and log nothing.
    if (restartPopupActive_) return;
    restartPopupActive_ = true;
    // The overlay counts as shown along with the popup, and HideOverlay leaves it up while
    // restartPopupActive_ is set.
    overlayShown_ = true;
    engine::Log::Info("Restart popup: the game can be restarted from the bootstrap scene");
}

void NoInternetConnectionCanvasController::ShowRestartPopup(const std::string& reason) {
    // The reason goes out on every call, even when the popup is already active, because the guard
    // against repeats sits in the overload without arguments called next.
    lib::assetbundles::LoggingRestartPopup().ShowRestartPopup(reason);
    ShowRestartPopup();
}

void NoInternetConnectionCanvasController::PressRestart() {
    // A static call has no bus or scene manager of its own, so it goes through the current
    // instance. With no instance the press is ignored and the popup stays active.
    if (current_ != nullptr && restartPopupActive_) current_->RestartButtonHandler();
}

void NoInternetConnectionCanvasController::RestartButtonHandler() {
    // The flags are static and outlive a scene change, so they are cleared before the bootstrap
    // scene is loaded; otherwise the restarted game would still report an active popup and
    // ShowRestartPopup would return early.
    restartPopupActive_ = false;
    overlayShown_ = false;
    engine::Log::Info("Restart popup: restarting from the bootstrap scene");
    signalBus_.Fire(lib::signals::ChangeInputStateSignal(true, true, true));
    scenes_.LoadScene(static_cast<int>(lib::scenes::SceneIndex::bootstrap), engine::LoadSceneMode::Single);
}

void NoInternetConnectionCanvasController::ShowOverlay() {
    if (overlayShown_) return;
    overlayShown_ = true;
    engine::Log::Info("Connecting overlay: shown while the backend does not answer");
}

void NoInternetConnectionCanvasController::HideOverlay() {
    // An answer from the backend that hides the overlay must not take it away from under an active
    // restart popup; only RestartButtonHandler clears both.
    if (restartPopupActive_ || !overlayShown_) return;
    overlayShown_ = false;
    engine::Log::Info("Connecting overlay: hidden");
}

void NoInternetConnectionCanvasController::ShowInfoPopup(std::function<void()> onPopupClosed) {
    if (infoPopupOpen_) {
        // A second request while one is open: the open one's closing answers both.
        auto earlier = std::move(infoPopupClosed_);
        // Chains the callbacks in order of request: with A waiting, a request B stores "A then B",
        // and a third request C stores "(A then B) then C", so one closing runs A, B, C. Either
        // part may be empty and is then skipped. The close time is not moved, so later requests do
        // not prolong the popup.
        infoPopupClosed_ = [earlier = std::move(earlier), later = std::move(onPopupClosed)] {
            if (earlier) earlier();
            if (later) later();
        };
        return;
    }
    infoPopupOpen_ = true;
    infoPopupClosed_ = std::move(onPopupClosed);
    engine::FrameLoop* loop = engine::FrameLoop::Current();
    // A negative delay or the absence of a frame loop means nothing can time the popup, so it
    // stays open until CloseInfoPopup is called. A delay of 0 is still timed and closes on the
    // first run of the hook.
    if (infoPopupCloseDelay_ < 0.0 || loop == nullptr) {
        engine::Log::Info("Information popup: no connection to the server; it waits for its button");
        return;
    }
    engine::Log::Info(lib::Format("Information popup: no connection to the server; it closes in {0} s",
                                  infoPopupCloseDelay_));
    // The deadline is fixed when the popup opens: opened at 20.0 s with a delay of 1.0 it is 21.0,
    // and changing the delay afterwards affects only the next popup. Epsilon in the hook's test
    // lets a frame that falls short of the deadline by rounding alone still count.
    infoPopupCloseAt_ = engine::Time::RealtimeSinceStartup() + infoPopupCloseDelay_;
    // The hook captures nothing since all it reads is static, so it does not depend on the life of
    // an instance. Its id is kept for CloseInfoPopup to remove it.
    infoPopupHook_ = loop->AddHook([] {
        if (infoPopupOpen_ && engine::Time::RealtimeSinceStartup() + engine::Time::Epsilon >= infoPopupCloseAt_) {
            CloseInfoPopup();
        }
    });
}

void NoInternetConnectionCanvasController::CloseInfoPopup() {
    // The button and the timer can both ask for closing; the second one finds the popup closed and
    // returns, so the callback runs once.
    if (!infoPopupOpen_) return;
    infoPopupOpen_ = false;
    // An id of 0 stands for no hook, as with a popup that waits for its button.
    if (infoPopupHook_ != 0) {
        if (engine::FrameLoop* loop = engine::FrameLoop::Current()) loop->RemoveHook(infoPopupHook_);
        infoPopupHook_ = 0;
    }
    engine::Log::Info("Information popup: closed");
    // The callback is taken out of the shared field before it runs, and the popup is already
    // marked closed. A callback that opens the information popup again therefore starts a new one
    // with its own callback and deadline, instead of being chained to the old one or having its
    // callback wiped afterwards.
    auto closed = std::move(infoPopupClosed_);
    infoPopupClosed_ = nullptr;
    if (closed) closed();
}

namespace {

// Adapts the static functions to the gateway's interface. It holds no state, so everyone who calls
// through it shares the same popups as direct callers.
class StaticPopups final : public lib::backend::INoInternetConnectionPopups {
public:
    void ShowOverlay() override { NoInternetConnectionCanvasController::ShowOverlay(); }
    void HideOverlay() override { NoInternetConnectionCanvasController::HideOverlay(); }
    void ShowInfoPopup(std::function<void()> onPopupClosed) override {
        NoInternetConnectionCanvasController::ShowInfoPopup(std::move(onPopupClosed));
    }
    void ShowRestartPopup() override { NoInternetConnectionCanvasController::ShowRestartPopup(); }
};

}  // namespace

lib::backend::INoInternetConnectionPopups& NoInternetConnectionCanvasController::Popups() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid when instances of the controller come and go.
    static StaticPopups popups;
    return popups;
}

}  // namespace kq::standins
