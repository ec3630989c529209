#pragma once
// The rate-the-app prompt the resume flow opens. Rate keeps this build's version number under the
// rated-version preference (so the flow does not ask again in this version) and hands the build's
// store page to the allow-listed opener; the prompt stays until it is closed by its close button,
// its dimmed fill or the device back button. Setup's callback runs once it has disappeared.
#include <functional>

#include "ui/popups/FramePopups.hpp"

namespace qb::ui::popups {

class AppRatingPopupCanvasController final : public DismissableFramePopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.AppRatingPopupCanvasController";
    static constexpr const char* kRateButtonPath = "Frame/Rate";
    static constexpr const char* kCloseButtonPath = kClosePath;

    // onPopupClosed runs when the popup has disappeared (replacing an earlier one).
    void Setup(std::function<void()> onPopupClosed);
    void OnRateButtonPressed();

protected:
    void Awake() override;

private:
    std::function<void()> onPopupClosed_;
};

}  // namespace qb::ui::popups
