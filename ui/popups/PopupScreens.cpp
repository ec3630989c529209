/*
 * Ties popup controller classes to the names under which they can be created. RegisterPopupScreens
 * fills the component registry and, for classes that take services, the injectors.
 * NamePopupScreens and PopupScreenTemplates cover the two popups that are presented by class, one
 * giving the navigator their names and the other pairing those names with templates. Each class
 * uses its FullName constant throughout, so the registry, navigator and template entries agree.
 */
#include "ui/popups/PopupScreens.hpp"

#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/ScreenClassFields.hpp"
#include "ui/popups/AgeVerificationPopupCanvasController.hpp"
#include "ui/popups/AppRatingPopupCanvasController.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"
#include "ui/popups/FramePopups.hpp"
#include "ui/popups/GenericModalPopupCanvasController.hpp"
#include "ui/popups/LegalNoticePopupCanvasController.hpp"
#include "ui/popups/MetagameSettingsPopupCanvasController.hpp"
#include "ui/popups/OutOfLivesCanvasController.hpp"
#include "ui/popups/UpdateAppPopupCanvasController.hpp"

namespace qb::ui::popups {

// Registering a class and adding its injector are separate steps, so a popup that gains an Inject
// list also needs an injectors.Add line here.
void RegisterPopupScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors) {
    framework::RegisterScreenClass<AgeVerificationPopupCanvasController>(registry,
                                                                         AgeVerificationPopupCanvasController::FullName);
    injectors.Add<AgeVerificationPopupCanvasController>();
    framework::RegisterScreenClass<LegalNoticePopupCanvasController>(registry, LegalNoticePopupCanvasController::FullName);
    injectors.Add<LegalNoticePopupCanvasController>();
    // Registered without an injector, since this class declares no Inject list and no Construct of
    // its own.
    framework::RegisterScreenClass<UpdateAppPopupCanvasController>(registry, UpdateAppPopupCanvasController::FullName);
    framework::RegisterScreenClass<ErrorPopupCanvasController>(registry, ErrorPopupCanvasController::FullName);
    injectors.Add<ErrorPopupCanvasController>();
    framework::RegisterScreenClass<GenericModalPopupCanvasController>(registry, GenericModalPopupCanvasController::FullName);
    injectors.Add<GenericModalPopupCanvasController>();
    framework::RegisterScreenClass<AppRatingPopupCanvasController>(registry, AppRatingPopupCanvasController::FullName);
    framework::RegisterScreenClass<MetagameSettingsPopupCanvasController>(registry,
                                                                          MetagameSettingsPopupCanvasController::FullName);
    injectors.Add<MetagameSettingsPopupCanvasController>();
    framework::RegisterScreenClass<CreditsCanvasController>(registry, CreditsCanvasController::FullName);
    framework::RegisterScreenClass<LifeInfoPopupCanvasController>(registry, LifeInfoPopupCanvasController::FullName);
    framework::RegisterScreenClass<ShopPopupCanvasController>(registry, ShopPopupCanvasController::FullName);
    injectors.Add<ShopPopupCanvasController>();
    // The settings' switches (the level's pause menu registers the same class).
    framework::RegisterToggleButton(registry);
    framework::RegisterScreenClass<OutOfLivesCanvasController>(registry, OutOfLivesCanvasController::FullName);
    // This popup lists seven dependencies for Construct, and this entry is what connects them to
    // it here.
    injectors.Add<OutOfLivesCanvasController>();
}

// Keep this list in step with PopupScreenTemplates: a popup presented by class needs its name here
// and its template there.
void NamePopupScreens(storyboard::Navigator& navigator) {
    navigator.RegisterClassName<ErrorPopupCanvasController>(ErrorPopupCanvasController::FullName);
    navigator.RegisterClassName<GenericModalPopupCanvasController>(GenericModalPopupCanvasController::FullName);
}

// Each pair holds the controller's full name first and its template second.
std::vector<std::pair<std::string, std::string>> PopupScreenTemplates() {
    return {{ErrorPopupCanvasController::FullName, ErrorPopupCanvasController::kTemplate},
            {GenericModalPopupCanvasController::FullName, GenericModalPopupCanvasController::kTemplate}};
}

}  // namespace qb::ui::popups
