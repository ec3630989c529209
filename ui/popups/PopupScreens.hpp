#pragma once
// Registers the system popups under their full class names, with their injection, so that the
// storyboards can make them; names the popups screens present by class (the error popup, the
// generic modal popup) with their templates.
#include <string>
#include <utility>
#include <vector>

#include "foundation/engine/ComponentInjectors.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/storyboard/Navigator.hpp"

namespace qb::ui::popups {

void RegisterPopupScreens(engine::ComponentRegistry& registry, kq::lib::utils::ComponentInjectors& injectors);
// Lets typed presentations (ErrorPopupCanvasController::Present and the rest) find their classes.
void NamePopupScreens(storyboard::Navigator& navigator);
// The controller class names of the popups presented without a storyboard edge, with their templates.
std::vector<std::pair<std::string, std::string>> PopupScreenTemplates();

}  // namespace qb::ui::popups
