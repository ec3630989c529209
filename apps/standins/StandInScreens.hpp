#pragma once
// Stand-ins of the screens not built yet, registered under the real controllers' class names so
// that the scenes' storyboards already hold every screen and edge. A stand-in screen is a popup
// frame titled with its screen's name and a close button (the "StandInScreen" template); it closes
// on the back button when the real screen is dismissable by it. A stand-in root is an empty
// full-screen screen that ignores the back button. A screen's own issue replaces its registration
// and its template, never the storyboard.
#include <string>
#include <vector>

#include "apps/standins/StandIn.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"

namespace kq::standins {

// The template every stand-in screen is made from.
inline constexpr const char* kStandInScreenTemplate = "StandInScreen";
inline constexpr const char* kStandInRootTemplate = "StandInRootScreen";

// A stand-in popup: titled with its screen's name; its close button and fill close it.
class StandInScreen : public ::qb::ui::framework::BasePopupCanvasController, public StandIn<StandInScreen> {
public:
    StandInScreen() : StandIn("a screen not built yet (a titled frame with a close button)") {}
    // The title shown (the screen's name once it is known).
    std::string Title() const;

protected:
    void Awake() override;
    void Start() override;
};

// The same, for a real screen that the back button dismisses.
class StandInDismissableScreen : public StandInScreen, public ::qb::ui::framework::IDismissable {
public:
    void Dismiss() override { StandInScreen::Dismiss(); }
    using CanvasController::Dismiss;
};

// An empty full-screen root screen; it ignores the back button.
class StandInRootScreen : public ::qb::ui::framework::BaseCanvasController, public StandIn<StandInRootScreen> {
public:
    StandInRootScreen() : StandIn("a root screen not built yet (empty)") {}
};

struct StandInScreenClass {
    const char* fullName;
    enum class Kind { Popup, DismissablePopup, Root } kind;
};

// Every screen class the storyboards name that is not built yet.
const std::vector<StandInScreenClass>& StandInScreenClasses();
// Registers them all; the template of each is kStandInScreenTemplate or kStandInRootTemplate.
void RegisterStandInScreens(engine::ComponentRegistry& registry);
// The controller class names with their stand-in template, for screens made without a storyboard.
std::vector<std::pair<std::string, std::string>> StandInScreenTemplates();

}  // namespace kq::standins
