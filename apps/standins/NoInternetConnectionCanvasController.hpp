#pragma once
// Stands in for the no-connection overlay with its restart popup. Showing the popup logs it and
// marks it active; its restart button forces input on and loads the bootstrap scene alone, which
// starts the game again from its first scene. One overlay lives in the persistent scene.
#include <string>

#include "foundation/assets/IRestartPopup.hpp"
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

private:
    static inline NoInternetConnectionCanvasController* current_ = nullptr;
    static inline bool restartPopupActive_ = false;

    di::SignalBus& signalBus_;
    engine::SceneManager& scenes_;
};

}  // namespace kq::standins
