#pragma once
// The update prompt the boot screen opens when the backend asks for a newer client: its button
// hands the build's store page to the allow-listed opener, and the prompt stays (the start-up
// does not go on with this client).
#include "ui/framework/BasePopupCanvasController.hpp"

namespace qb::ui::popups {

class UpdateAppPopupCanvasController final : public framework::BasePopupCanvasController {
public:
    static constexpr const char* FullName = "KQ.QB.UI.UpdateAppPopupCanvasController";
    static constexpr const char* kUpdateButtonPath = "Frame/Update";

    void OnUpdateButtonPressed();

protected:
    void Awake() override;
};

}  // namespace qb::ui::popups
