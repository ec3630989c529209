/*
 * Connects the tutorial's classes to the templates that build them and to the navigator that shows
 * them. The registry gets up to two functions for a class: one copies plain values from the
 * template's JSON, the other resolves references to other objects of the template. The navigator
 * and the template list then use the same class names as the registry, so a screen asked for by
 * class can be matched with its template and its component.
 */
#include "level_ui/tutorial/TutorialScreenRegistration.hpp"

#include "level_ui/tutorial/FTUEBackgroundShadeCanvasController.hpp"
#include "level_ui/tutorial/FTUEDialogPanel.hpp"
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"
#include "level_ui/tutorial/FTUEPopupCanvasController.hpp"
#include "level_ui/tutorial/FTUEPowerUpPresentView.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::qb::ftue {

namespace {

using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;

// Used for both the value reader and the linker of the panel; the two calls must share one name to
// concern the same class.
constexpr const char* kDialogPanel = "KQ.QB.FTUE.FTUEDialogPanel";

}  // namespace

void RegisterTutorialScreens(engine::ComponentRegistry& registry) {
    // A second call does nothing. The message screen is the first class registered below, so its
    // presence stands for the whole set; a class registered ahead of it would escape this check.
    if (registry.Contains(FTUEMessageCanvasController::FullName)) return;
    registry.Register<FTUEMessageCanvasController>(FTUEMessageCanvasController::FullName);
    registry.SetLinker<FTUEMessageCanvasController>(FTUEMessageCanvasController::FullName,
                                                    [](FTUEMessageCanvasController& c, const json& f, const TemplateRefs& refs) {
                                                        c.dialogPanel = ReadRef<FTUEDialogPanel>(f, "dialogPanel", refs);
                                                    });
    // Plain values only: labels, images and rects belong in the linker, where the template's
    // references are at hand.
    registry.Register<FTUEDialogPanel>(kDialogPanel, [](FTUEDialogPanel& p, const json& f) {
        ReadField(f, "maskTweenDuration", p.maskTweenDuration);
        // Without a colour object the panel keeps the colour it was built with. With one, the
        // whole colour is replaced: an absent r, g or b counts as 0 and an absent a as 0.7, so an
        // object holding only r = 1 gives (1, 0, 0, 0.7).
        if (const auto it = f.find("backgroundColor"); it != f.end() && it->is_object()) {
            p.backgroundColor = engine::Color{it->value("r", 0.0f), it->value("g", 0.0f), it->value("b", 0.0f), it->value("a", 0.7f)};
        }
    });
    registry.SetLinker<FTUEDialogPanel>(kDialogPanel, [](FTUEDialogPanel& p, const json& f, const TemplateRefs& refs) {
        p.messageText = ReadRef<::ui::Label>(f, "messageText", refs);
        p.continueText = ReadRef<::ui::Label>(f, "continueText", refs);
        p.backgroundWithMask = ReadRef<::ui::Image>(f, "backgroundWithMask", refs);
        p.dialogAnchor = ReadRef<::ui::RectTransform>(f, "dialogAnchor", refs);
        p.pointingArrow = ReadRef<::ui::RectTransform>(f, "pointingArrow", refs);
    });
    registry.Register<FTUEPopupCanvasController>(FTUEPopupCanvasController::FullName, [](FTUEPopupCanvasController& c, const json& f) {
        ReadField(f, "introDelay", c.introDelay);
        ReadField(f, "outroDelay", c.outroDelay);
    });
    registry.SetLinker<FTUEPopupCanvasController>(FTUEPopupCanvasController::FullName,
                                                  [](FTUEPopupCanvasController& c, const json& f, const TemplateRefs& refs) {
                                                      c.closeButton = ReadRef<::ui::Button>(f, "closeButton", refs);
                                                      c.headline = ReadRef<::ui::Label>(f, "headline", refs);
                                                      c.description = ReadRef<::ui::Label>(f, "description", refs);
                                                      c.contentRoot = ReadRefObject(f, "contentRoot", refs);
                                                      // This reference is optional: a template without the
                                                      // field is not asked for it, and the member keeps
                                                      // its initial value.
                                                      if (f.contains("grulkRenderer")) {
                                                          c.grulkRenderer = ReadRef<::qb::ui::sequences::IGrulk3DRenderer>(f, "grulkRenderer", refs);
                                                      }
                                                  });
    // The shade has no template values or references to read, so it gets neither a reader nor a
    // linker.
    registry.Register<FTUEBackgroundShadeCanvasController>(FTUEBackgroundShadeCanvasController::FullName);
    // The timings of the presentation come from the template, so its pace can be changed there
    // without touching code.
    registry.Register<FTUEPowerUpPresentView>(FTUEPowerUpPresentView::FullName, [](FTUEPowerUpPresentView& v, const json& f) {
        ReadField(f, "backgroundFadeInTime", v.backgroundFadeInTime);
        ReadField(f, "backgroundFadeOutTime", v.backgroundFadeOutTime);
        ReadField(f, "scaleInTime", v.scaleInTime);
        ReadField(f, "showTime", v.showTime);
        ReadField(f, "flyTime", v.flyTime);
        ReadField(f, "buttonAppearTime", v.buttonAppearTime);
    });
    registry.SetLinker<FTUEPowerUpPresentView>(FTUEPowerUpPresentView::FullName,
                                               [](FTUEPowerUpPresentView& v, const json& f, const TemplateRefs& refs) {
                                                   v.backgroundImage = ReadRef<::ui::Image>(f, "backgroundImage", refs);
                                                   v.powerupRectTransform = ReadRef<::ui::RectTransform>(f, "powerupRectTransform", refs);
                                                   v.powerUpIcon = ReadRef<::ui::Image>(f, "powerUpIcon", refs);
                                               });
}

// Only the three screens are named here. The dialog panel is reached through the message screen's
// reference, and the present view is instantiated from its template by the power-up lesson, so
// neither needs the navigator.
void NameTutorialScreens(storyboard::Navigator& navigator) {
    navigator.RegisterClassName<FTUEMessageCanvasController>(FTUEMessageCanvasController::FullName);
    navigator.RegisterClassName<FTUEPopupCanvasController>(FTUEPopupCanvasController::FullName);
    navigator.RegisterClassName<FTUEBackgroundShadeCanvasController>(FTUEBackgroundShadeCanvasController::FullName);
}

// The class name comes first in each pair and the template second. A new screen needs an entry
// here as well as in the two functions above, under the same FullName.
std::vector<std::pair<std::string, std::string>> TutorialScreenTemplates() {
    return {{FTUEMessageCanvasController::FullName, "FTUEMessageCanvas"},
            {FTUEPopupCanvasController::FullName, "FTUEPopupCanvas"},
            {FTUEBackgroundShadeCanvasController::FullName, "FTUEBackgroundShadeCanvas"}};
}

}  // namespace kq::qb::ftue
