/*
 * Fills two tables at start-up: the component registry, which maps a full class name to a way of
 * making that component, and the injectors, which hand a made component its services. A screen
 * that needs services has to be entered in both, under the same type. Missing the first leaves its
 * name unknown to the registry, and missing the second leaves its services unset.
 */
#include "ui/metagame/MetagameScreens.hpp"

#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/DailyBonusCanvasController.hpp"
#include "ui/metagame/BootstrapCanvasController.hpp"
#include "ui/metagame/LanguageSelectPopupCanvasController.hpp"
#include "ui/metagame/MetaEmptyCanvasController.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/MossnookCanvasController.hpp"
#include "ui/metagame/PregameCanvasController.hpp"
#include "ui/metagame/ShopCanvasController.hpp"
#include "ui/metagame/StoryboardHookButton.hpp"

namespace qb::ui::metagame {

void RegisterMetagameScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors) {
    framework::RegisterScreenClass<BootstrapCanvasController>(registry, BootstrapCanvasController::FullName);
    injectors.Add<BootstrapCanvasController>();
    framework::RegisterScreenClass<MetaEmptyCanvasController>(registry, MetaEmptyCanvasController::FullName);
    injectors.Add<MetaEmptyCanvasController>();
    framework::RegisterScreenClass<MetagameCanvasController>(registry, MetagameCanvasController::FullName);
    injectors.Add<MetagameCanvasController>();
    framework::RegisterScreenClass<LanguageSelectPopupCanvasController>(registry,
                                                                       LanguageSelectPopupCanvasController::FullName);
    injectors.Add<LanguageSelectPopupCanvasController>();
    framework::RegisterScreenClass<DailyBonusCanvasController>(registry, DailyBonusCanvasController::FullName);
    injectors.Add<DailyBonusCanvasController>();
    // No injector follows for this screen: its class declares no dependencies and works with its
    // own child objects alone.
    framework::RegisterScreenClass<MossnookCanvasController>(registry, MossnookCanvasController::FullName);
    // The hook button is a plain component with a serialized field, so it brings its own reader,
    // which copies "transition" from the JSON into the component. It gets no injector here.
    registry.Register<StoryboardHookButton>(StoryboardHookButton::FullName, [](StoryboardHookButton& hook,
                                                                                 const nlohmann::json& fields) {
        engine::ReadField(fields, "transition", hook.transition);
    });
    framework::RegisterScreenClass<PregameCanvasController>(registry, PregameCanvasController::FullName);
    injectors.Add<PregameCanvasController>();
    // Registered directly with the registry, without the screen helper used above and without a
    // field reader; its services still come through the injector.
    registry.Register<ShopCanvasController>(ShopCanvasController::FullName);
    injectors.Add<ShopCanvasController>();
}

}  // namespace qb::ui::metagame
