#include "ui/metagame/MetagameScreens.hpp"

#include "ui/framework/ScreenClassFields.hpp"
#include "ui/metagame/MetaEmptyCanvasController.hpp"
#include "ui/metagame/MetagameCanvasController.hpp"
#include "ui/metagame/ShopCanvasController.hpp"

namespace qb::ui::metagame {

void RegisterMetagameScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors) {
    framework::RegisterScreenClass<MetaEmptyCanvasController>(registry, MetaEmptyCanvasController::FullName);
    injectors.Add<MetaEmptyCanvasController>();
    framework::RegisterScreenClass<MetagameCanvasController>(registry, MetagameCanvasController::FullName);
    injectors.Add<MetagameCanvasController>();
    registry.Register<ShopCanvasController>(ShopCanvasController::FullName);
    injectors.Add<ShopCanvasController>();
}

}  // namespace qb::ui::metagame
