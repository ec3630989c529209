/*
 * Makes the level runner's UI classes creatable from templates by their full type names. Each
 * class gets a registry entry plus a linker, which turns the references named in a template's JSON
 * into pointers on the new component. The end screen also has a reader for a plain value that
 * needs no references. Classes that take services are handed to the injectors as well, so a class
 * needs both steps before it can be built from a template and then constructed.
 */
#include "level_ui/standalone/StandaloneScreenRegistration.hpp"

#include "level_ui/LevelScreenRegistration.hpp"
#include "level_ui/standalone/BubbleshooterStandaloneCanvasController.hpp"
#include "level_ui/standalone/StandaloneBubbleShooterEndCanvasController.hpp"
#include "level_ui/standalone/StandaloneViews.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "platform/ui/Canvas.hpp"

namespace kq::qb::level_ui {

using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;

void RegisterStandaloneScreens(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    // The first class registered below stands for the whole set: once it is known, a repeated call
    // changes nothing. It therefore has to stay part of this function.
    if (registry.Contains(BubbleshooterStandaloneCanvasController::FullName)) return;
    registry.Register<BubbleshooterStandaloneCanvasController>(BubbleshooterStandaloneCanvasController::FullName);
    registry.SetLinker<BubbleshooterStandaloneCanvasController>(
        BubbleshooterStandaloneCanvasController::FullName,
        [](BubbleshooterStandaloneCanvasController& s, const json& f, const TemplateRefs& refs) {
            // The fields shared with the ordinary level screen are linked there; only the progress
            // view is added here.
            LinkLevelScreenHud(s, f, refs);
            // Optional: a template without this key leaves the pointer as it was.
            if (f.contains("standaloneAutoplayProgressView")) {
                s.standaloneAutoplayProgressView = ReadRef<StandaloneAutoplayProgressView>(f, "standaloneAutoplayProgressView", refs);
            }
        });
    injectors.Add<BubbleshooterStandaloneCanvasController>();

    using End = StandaloneBubbleShooterEndCanvasController;
    registry.Register<End>(End::FullName, [](End& e, const json& f) {
        ReadField(f, "maxLoadedBubbleEntitiesInTheRow", e.maxLoadedBubbleEntitiesInTheRow);
    });
    registry.SetLinker<End>(End::FullName, [](End& e, const json& f, const TemplateRefs& refs) {
        // Goes through the setter, and only when the template names the group, so a template
        // without one never calls it.
        if (f.contains("contentCanvasGroup")) e.SetContentCanvasGroup(ReadRef<::ui::CanvasGroup>(f, "contentCanvasGroup", refs));
        e.levelEndReasonText = ReadRef<::ui::Label>(f, "levelEndReasonText", refs);
        e.levelStatistics = ReadRef<::ui::Label>(f, "levelStatistics", refs);
        // Linked with ReadRefObject, unlike the two buttons below, which are linked as Button
        // components.
        e.desperateBuyButton = ReadRefObject(f, "desperateBuyButton", refs);
        e.restartButton = ReadRef<::ui::Button>(f, "restartButton", refs);
        e.continueButton = ReadRef<::ui::Button>(f, "continueButton", refs);
    });
    injectors.Add<End>();

    // Not added to the injectors: this view declares no Inject list and gets its values through
    // its setters.
    registry.Register<StandaloneAutoplayProgressView>(StandaloneAutoplayProgressView::FullName);
    registry.SetLinker<StandaloneAutoplayProgressView>(
        StandaloneAutoplayProgressView::FullName, [](StandaloneAutoplayProgressView& v, const json& f, const TemplateRefs& refs) {
            v.filler = ReadRef<::ui::Image>(f, "filler", refs);
            v.percentText = ReadRef<::ui::Label>(f, "percentText", refs);
            v.reportsPathText = ReadRef<::ui::Label>(f, "reportsPathText", refs);
        });

    registry.Register<DebugPanelView>(DebugPanelView::FullName);
    registry.SetLinker<DebugPanelView>(DebugPanelView::FullName, [](DebugPanelView& v, const json& f, const TemplateRefs& refs) {
        v.debugText = ReadRef<::ui::Label>(f, "debugText", refs);
    });
    injectors.Add<DebugPanelView>();
}

}  // namespace kq::qb::level_ui
