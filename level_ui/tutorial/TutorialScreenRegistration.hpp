#pragma once
// The tutorial's screens and views as classes a template may name, and their navigator names and
// templates.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ComponentRegistry.hpp"

namespace storyboard {
class Navigator;
}

namespace kq::qb::ftue {

void RegisterTutorialScreens(engine::ComponentRegistry& registry);
// Registers the three tutorial screens' class names with the navigator.
void NameTutorialScreens(storyboard::Navigator& navigator);
// Each tutorial screen's class name and template.
std::vector<std::pair<std::string, std::string>> TutorialScreenTemplates();

}  // namespace kq::qb::ftue
