#include "ui/popups/PopupScreens.hpp"

#include "ui/framework/ScreenClassFields.hpp"
#include "ui/popups/AgeVerificationPopupCanvasController.hpp"
#include "ui/popups/LegalNoticePopupCanvasController.hpp"
#include "ui/popups/UpdateAppPopupCanvasController.hpp"

namespace qb::ui::popups {

void RegisterPopupScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors) {
    framework::RegisterScreenClass<AgeVerificationPopupCanvasController>(registry,
                                                                         AgeVerificationPopupCanvasController::FullName);
    injectors.Add<AgeVerificationPopupCanvasController>();
    framework::RegisterScreenClass<LegalNoticePopupCanvasController>(registry, LegalNoticePopupCanvasController::FullName);
    injectors.Add<LegalNoticePopupCanvasController>();
    framework::RegisterScreenClass<UpdateAppPopupCanvasController>(registry, UpdateAppPopupCanvasController::FullName);
}

}  // namespace qb::ui::popups
