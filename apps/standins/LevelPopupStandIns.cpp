/*
 * Logs the power-up given to Setup and closes the popup once it has appeared. Without a Setup call
 * before that, the log names None.
 */
#include "apps/standins/LevelPopupStandIns.hpp"

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"
#include "ui/framework/ScreenClassFields.hpp"

namespace kq::standins {

namespace fw = ::qb::ui::framework;

void PowerUpBuyPopupCanvasController::CanvasDidAppear() {
    // The base class handles the appearance first, so the dismissal follows it.
    StandInDismissableScreen::CanvasDidAppear();
    engine::Log::Info(std::string("Power-up purchase stand-in (") + std::string(engine::EnumNames<decltype(type_)>::Name(type_)) + "): closing");
    DismissPopup();
}

void RegisterLevelPopupStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    (void)injectors;
    // A class already registered under this name is kept.
    if (registry.Contains(PowerUpBuyPopupCanvasController::FullName)) return;
    fw::RegisterScreenClass<PowerUpBuyPopupCanvasController>(registry, PowerUpBuyPopupCanvasController::FullName);
}

}  // namespace kq::standins
