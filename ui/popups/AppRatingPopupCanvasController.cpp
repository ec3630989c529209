/*
 * Awake connects the rate button and the disappearance event, while Setup merely stores a
 * callback. The event handler reads that callback when it fires, so Setup may run after Awake, and
 * an empty callback is skipped.
 */
#include "ui/popups/AppRatingPopupCanvasController.hpp"

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

void AppRatingPopupCanvasController::Awake() {
    DismissableFramePopup::Awake();
    engine::GameObject& root = GetGameObject();
    if (auto* button = framework::FindChildComponent<::ui::Button>(root, kRateButtonPath)) {
        button->onClick.AddListener([this] { OnRateButtonPressed(); });
    }
    OnDidDisappear.AddListener([this](BaseCanvasController&) {
        if (onPopupClosed_) onPopupClosed_();
    });
}

void AppRatingPopupCanvasController::Setup(std::function<void()> onPopupClosed) { onPopupClosed_ = std::move(onPopupClosed); }

void AppRatingPopupCanvasController::OnRateButtonPressed() {
    // Stored before the opener is called, so this version counts as rated whatever becomes of the
    // store page.
    prefs::PlayerPrefs::SetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATED_VERSION_KEY, kq::lib::BuildInfo::VersionRawNumber);
    prefs::PlayerPrefs::Save();  // kept even if the game is closed while the store page is up
    engine::UrlOpener::Open(kq::lib::BuildInfo::ApplicationStoreUrl());
}

}  // namespace qb::ui::popups
