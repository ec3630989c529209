#pragma once
// The gallery's widgets page: a tab bar built from its configuration, and a 3D carousel drawn
// by its own camera into a raw image, turned by two buttons. Hidden until the gallery's
// "Widgets" button shows it; its "Back" button hides it again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "ui/framework/TabNavigation.hpp"

namespace kq::apps {

// The page's data read from the built-in texts: its template, the tab configuration with the
// templates it names, and the stage with the carousel's items.
class UiWidgetsPage {
public:
    // Registers the page's own component ("Demo.UiWidgets", methods "Hide", "TurnLeft",
    // "TurnRight") and the framework widgets.
    static void Register(engine::ComponentRegistry& registry, engine::ComponentMethods& methods);
    // Reads the texts; false (logged) when one is not a valid template or configuration.
    bool Load();
    // Makes the page (hidden) and its stage; the page's root.
    engine::GameObject& Make(engine::TemplateInstantiator& instantiator);

private:
    std::optional<engine::Template> page_;
    std::optional<engine::Template> stage_;
    std::vector<engine::Template> templates_;  // tabs, pages, background
    std::vector<engine::Template> items_;
    qb::ui::framework::TabNavigationConfiguration tabs_;
};

}  // namespace kq::apps
