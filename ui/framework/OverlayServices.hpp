#pragma once
// The overlays as the services that raise them know them: the spinner as the busy spinner
// interface, the connection overlay as the backend gateway's popups and as the restart popups
// of the start-up and of the level. Each forwards to the screens' static calls.
#include <functional>
#include <string>

#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/backend/INoInternetConnectionPopups.hpp"
#include "foundation/spinner/ISpinner.hpp"
#include "level/services/IRestartPopup.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/Overlays.hpp"

namespace qb::ui::framework {

class Spinner final : public kq::lib::spinner::ISpinner {
public:
    using Interfaces = di::Interfaces<kq::lib::spinner::ISpinner>;
    void ShowSpinner() override { SpinnerCanvasController::ShowSpinner(); }
    void HideSpinner() override { SpinnerCanvasController::HideSpinner(); }
};

class ConnectionPopups final : public kq::lib::backend::INoInternetConnectionPopups,
                               public kq::lib::assetbundles::IRestartPopup,
                               public kq::qb::bubbleshooter::IRestartPopup {
public:
    using Interfaces = di::Interfaces<kq::lib::backend::INoInternetConnectionPopups, kq::lib::assetbundles::IRestartPopup,
                                      kq::qb::bubbleshooter::IRestartPopup>;
    void ShowOverlay() override { NoInternetConnectionCanvasController::ShowOverlay(); }
    void HideOverlay() override { NoInternetConnectionCanvasController::HideOverlay(); }
    void ShowInfoPopup(std::function<void()> onPopupClosed) override {
        NoInternetConnectionCanvasController::ShowInfoPopup(std::move(onPopupClosed));
    }
    void ShowRestartPopup() override { NoInternetConnectionCanvasController::ShowRestartPopup(); }
    // A start-up step that cannot go on: its reason goes to the log with the popup.
    void ShowRestartPopup(const std::string& reason) override {
        engine::Log::Error("Restart popup: " + reason);
        NoInternetConnectionCanvasController::ShowRestartPopup();
    }
};

}  // namespace qb::ui::framework
