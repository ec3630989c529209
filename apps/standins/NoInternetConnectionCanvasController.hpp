#pragma once
// Stands in for the no-connection overlay with its information and restart popups, as the
// backend gateway shows them (Popups()): each call is logged. The information popup closes by
// itself after InfoPopupCloseDelay seconds of real time (1 s by default), or when a test closes
// it. Showing the restart popup marks it active; its restart button forces input on and loads the
// bootstrap scene alone, which starts the game again from its first scene. One overlay lives in
// the persistent scene.
#include <functional>
#include <string>

#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/backend/INoInternetConnectionPopups.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/SceneManager.hpp"

namespace kq::standins {

class NoInternetConnectionCanvasController final : public lib::assetbundles::IRestartPopup {
public:
    NoInternetConnectionCanvasController(di::SignalBus& signalBus, engine::SceneManager& scenes);
    ~NoInternetConnectionCanvasController() override;
    NoInternetConnectionCanvasController(const NoInternetConnectionCanvasController&) = delete;
    NoInternetConnectionCanvasController& operator=(const NoInternetConnectionCanvasController&) = delete;

    // Marks the restart popup active and shows it (a log line while there is no screen).
    static void ShowRestartPopup();
    // The same, for a start-up step that cannot go on: logs the reason with the popup.
    void ShowRestartPopup(const std::string& reason) override;
    static bool IsRestartPopupActive() { return restartPopupActive_; }
    // The popup's restart button; does nothing while no popup is shown.
    static void PressRestart();

    void RestartButtonHandler();

    static void ShowOverlay();
    // Does nothing while the restart popup is active.
    static void HideOverlay();
    static bool IsOverlayShown() { return overlayShown_; }
    // onPopupClosed runs once, when the popup closes.
    static void ShowInfoPopup(std::function<void()> onPopupClosed);
    static bool IsInfoPopupShown() { return infoPopupOpen_; }
    // The information popup's button.
    static void CloseInfoPopup();
    // Real-time seconds after which the information popup closes by itself; below 0: never.
    static void SetInfoPopupCloseDelay(double seconds) { infoPopupCloseDelay_ = seconds; }

    // The four calls as the backend gateway makes them.
    static lib::backend::INoInternetConnectionPopups& Popups();

private:
    static inline bool overlayShown_ = false;
    static inline bool infoPopupOpen_ = false;
    static inline std::function<void()> infoPopupClosed_;
    static inline double infoPopupCloseDelay_ = 1.0;
    static inline double infoPopupCloseAt_ = 0.0;
    static inline unsigned infoPopupHook_ = 0;

    static inline NoInternetConnectionCanvasController* current_ = nullptr;
    static inline bool restartPopupActive_ = false;

    di::SignalBus& signalBus_;
    engine::SceneManager& scenes_;
};

}  // namespace kq::standins
