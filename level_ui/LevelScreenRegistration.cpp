/*
 * Teaches the component registry how to build the level screen and its HUD from template data.
 * Most classes get up to two callbacks: a reader that copies plain numbers and keys out of the
 * JSON, and a linker that turns the template's references into pointers and its wired calls into
 * event listeners. RegisterLevelScreen is the entry point; it also adds an injector for the
 * classes that take services, and calls RegisterHudParts for the smaller views. The linkers share
 * LinkTransition, WireEvent and WireCalls, while LinkLevelScreenHud fills the members of the base
 * screen class. The class names given as strings are the keys templates use, so a renamed string
 * breaks the templates that name it.
 */
#include "level_ui/LevelScreenRegistration.hpp"

#include "foundation/localisation/LocaText.hpp"
#include "level_ui/badge/GameModeSwipeView.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/hud/AppWentToBackgroundPanel.hpp"
#include "level_ui/hud/HudControllers.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"
#include "ui/framework/FrameworkComponents.hpp"

namespace kq::qb::level_ui {

namespace {

using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;
namespace fw = ::qb::ui::framework;

// A label's text key (the phrase shown, and shown again after a language change).
constexpr const char* kLocaText = "KQ.Lib.Localisation.LocaText";

// A view slides with the transition the template names, else with the one on its own object.
void LinkTransition(fw::BaseView& view, const json& f, const TemplateRefs& refs) {
    // A reference that is present but yields null falls through to the same fallback as an absent
    // one. If the view's object has no SimpleTransition either, the view is given null, which the
    // screen's ShowThen and HideThen treat as "switch at once, without an animation".
    auto* transition = f.contains("transition") ? ReadRef<fw::SimpleTransition>(f, "transition", refs) : nullptr;
    if (transition == nullptr) transition = view.GetGameObject().GetComponent<fw::SimpleTransition>();
    view.SetTransition(transition);
}

// The calls a template wires to one of the layout's events.
void WireEvent(::ui::Event<>& event, const json& f, const char* key, const TemplateRefs& refs) {
    // Listeners are added to whatever the event already holds, so linking the same event twice
    // would run its calls twice. The event lists below are emptied first for that reason.
    for (auto& call : engine::ReadWiredCalls(f, key, refs)) event.AddListener(std::move(call));
}

// The same for an event given as a bare list of calls (an entry of an event list).
void WireCalls(::ui::Event<>& event, const json& calls, const TemplateRefs& refs) {
    // The bare list is wrapped in a small object under the key "calls", because WireEvent looks
    // its calls up by key. A list of two calls becomes an object whose "calls" entry holds those
    // two.
    WireEvent(event, json{{"calls", calls}}, "calls", refs);
}

// The HUD views below the screen: the charge bar, the score panel, the low-bubbles warning, the
// shot-result flash, the game-mode badge and the background panel.
void RegisterHudParts(engine::ComponentRegistry& registry) {
    // The reader handles the plain values only; everything that points at another object is left
    // to the linker below, which is the callback that receives the template's references.
    registry.Register<ChargeBarView>("KQ.QB.UI.ChargeBarView", [](ChargeBarView& v, const json& f) {
        ReadField(f, "minFillAmount", v.minFillAmount);
        ReadField(f, "maxFillAmount", v.maxFillAmount);
        ReadField(f, "bubbleHitVfxParticleCount", v.bubbleHitVfxParticleCount);
    });
    registry.SetLinker<ChargeBarView>("KQ.QB.UI.ChargeBarView", [](ChargeBarView& v, const json& f, const TemplateRefs& refs) {
        LinkTransition(v, f, refs);
        v.chargeBarButton = ReadRef<::ui::Button>(f, "chargeBarButton", refs);
        v.activatePanelButton = ReadRef<::ui::Button>(f, "activatePanelButton", refs);
        // The member holds a transform while the template names an object, so the object is tested
        // before its transform is taken. Without a target the member keeps its earlier value.
        if (engine::GameObject* target = ReadRefObject(f, "chargeBubbleTarget", refs)) v.chargeBubbleTarget = &target->GetTransform();
        v.instantFill = ReadRef<::ui::Image>(f, "instantFill", refs);
        v.animatedFill = ReadRef<::ui::Image>(f, "animatedFill", refs);
        v.borderImage = ReadRef<::ui::Image>(f, "borderImage", refs);
        v.bubbleColorIcon = ReadRef<::ui::Image>(f, "bubbleColorIcon", refs);
        v.grulkPowerIcon = ReadRef<::ui::Image>(f, "grulkPowerIcon", refs);
        v.chargeLabel = ReadRef<::ui::Label>(f, "chargeLabel", refs);
        v.activateGlow = ReadRefObject(f, "activateGlow", refs);
        v.plusOverlay = ReadRefObject(f, "plusOverlay", refs);
        v.readyOverlay = ReadRefObject(f, "readyOverlay", refs);
    });
    registry.Register<ChargeBarController>("KQ.QB.UI.ChargeBarController", [](ChargeBarController& c, const json& f) {
        ReadField(f, "delayBeforeVisualChange", c.delayBeforeVisualChange);
        ReadField(f, "fillAnimationStartDelay", c.fillAnimationStartDelay);
        ReadField(f, "fillAnimationDuration", c.fillAnimationDuration);
        ReadField(f, "dischargeAnimationTime", c.dischargeAnimationTime);
    });
    registry.SetLinker<ChargeBarController>("KQ.QB.UI.ChargeBarController",
                                            [](ChargeBarController& c, const json& f, const TemplateRefs& refs) {
                                                c.chargeBarView = ReadRef<ChargeBarView>(f, "chargeBarView", refs);
                                                // These three events belong to the controller
                                                // itself, and what happens on each is decided by the
                                                // calls listed in the template, not by code here.
                                                WireEvent(c.onEnableActivationState, f, "onEnableActivationState", refs);
                                                WireEvent(c.onPressActivate, f, "onPressActivate", refs);
                                                WireEvent(c.onChargeBarVfxHit, f, "onChargeBarVfxHit", refs);
                                            });

    registry.Register<ScorePanelController>("KQ.QB.UI.ScorePanelController", [](ScorePanelController& c, const json& f) {
        ReadField(f, "progressTweenDuration", c.progressTweenDuration);
    });
    registry.SetLinker<ScorePanelController>("KQ.QB.UI.ScorePanelController", [](ScorePanelController& c, const json& f, const TemplateRefs& refs) {
        c.scoreValue = ReadRef<::ui::Label>(f, "scoreValue", refs);
        c.progressToMaxStars = ReadRef<::ui::Slider>(f, "progressToMaxStars", refs);
        WireEvent(c.scoreUpdated, f, "scoreUpdated", refs);
        // Clearing before the resize makes every event a fresh one, so a repeated link does not
        // pile new calls on old ones. A field that is absent or not an array leaves the list
        // empty.
        c.starsReached.clear();
        if (const auto it = f.find("starsReached"); it != f.end() && it->is_array()) {
            // The list gets its full size before any wiring, so no event has to move once it has
            // listeners. Order is kept: with three entries in the template, entry 0 fills
            // starsReached[0] and entry 2 fills starsReached[2].
            c.starsReached.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) WireCalls(c.starsReached[i], (*it)[i], refs);
        }
    });

    registry.Register<LowBubblesWarningController>("KQ.QB.UI.LowBubblesWarningController");
    registry.SetLinker<LowBubblesWarningController>("KQ.QB.UI.LowBubblesWarningController",
                                                    [](LowBubblesWarningController& c, const json& f, const TemplateRefs& refs) {
                                                        c.warningText = ReadRef<::ui::Label>(f, "warningText", refs);
                                                        WireEvent(c.warningEnabled, f, "warningEnabled", refs);
                                                        WireEvent(c.warningDisabled, f, "warningDisabled", refs);
                                                    });

    registry.Register<ShotResultCelebrationController>("KQ.QB.UI.ShotResultCelebrationController");
    registry.SetLinker<ShotResultCelebrationController>(
        "KQ.QB.UI.ShotResultCelebrationController", [](ShotResultCelebrationController& c, const json& f, const TemplateRefs& refs) {
            // As with the stars, old entries go first; the early return below then leaves an empty
            // list when the template gives no array.
            c.shotResultEvents.clear();
            const auto it = f.find("shotResultEvents");
            if (it == f.end() || !it->is_array()) return;
            c.shotResultEvents.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& entry = (*it)[i];
                // The template stores the result as a number, and an entry without one counts as
                // 0. Each entry has to be a JSON object, since value() throws on any other kind.
                c.shotResultEvents[i].shotResult = static_cast<lib::bubbleshooter::ShotResult>(entry.value("shotResult", 0));
                WireEvent(c.shotResultEvents[i].eventToInvoke, entry, "eventToInvoke", refs);
            }
        });

    registry.Register<GameModeSwipeView>("KQ.QB.UI.GameModeSwipeView");
    registry.SetLinker<GameModeSwipeView>("KQ.QB.UI.GameModeSwipeView", [](GameModeSwipeView& v, const json& f, const TemplateRefs& refs) {
        v.objectiveText = ReadRef<::ui::Label>(f, "objectiveText", refs);
        v.gameModeIcon = ReadRef<::ui::Image>(f, "gameModeIcon", refs);
    });

    registry.Register<AppWentToBackgroundPanel>("KQ.QB.UI.AppWentToBackgroundPanel");
    registry.SetLinker<AppWentToBackgroundPanel>("KQ.QB.UI.AppWentToBackgroundPanel",
                                                 [](AppWentToBackgroundPanel& p, const json& f, const TemplateRefs& refs) {
                                                     p.panel = ReadRefObject(f, "panel", refs);
                                                 });
}

}  // namespace

// Takes the base class, so the linker of any screen derived from it can call this. The two guarded
// fields keep what the screen already has when the template omits them; the other four are
// overwritten with whatever the lookup yields. The base screen tests these pointers before using
// them, so a HUD view that comes out null drops that part of the screen's behaviour and no more.
void LinkLevelScreenHud(BaseBubbleshooterCanvasController& s, const json& f, const TemplateRefs& refs) {
    if (f.contains("contentCanvasGroup")) s.SetContentCanvasGroup(ReadRef<::ui::CanvasGroup>(f, "contentCanvasGroup", refs));
    s.powerupSelection = ReadRef<PowerupSelectionView>(f, "powerupSelection", refs);
    s.powerUpActive = ReadRef<PowerUpActiveView>(f, "powerUpActive", refs);
    if (f.contains("chargeBar")) s.chargeBar = ReadRef<ChargeBarController>(f, "chargeBar", refs);
    s.topBar = ReadRef<TopBarView>(f, "topBar", refs);
    s.pauseMenu = ReadRef<PauseMenuView>(f, "pauseMenu", refs);
}

void RegisterLevelScreen(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    // The screen's own name stands for the whole set: it is registered first, so a second call
    // ends here and neither the classes nor the injectors below are added twice. Anything that may
    // also be registered elsewhere needs a check of its own, as LocaText has.
    if (registry.Contains(BubbleshooterCanvasController::FullName)) return;
    registry.Register<BubbleshooterCanvasController>(BubbleshooterCanvasController::FullName);
    registry.SetLinker<BubbleshooterCanvasController>(
        BubbleshooterCanvasController::FullName,
        [](BubbleshooterCanvasController& s, const json& f, const TemplateRefs& refs) { LinkLevelScreenHud(s, f, refs); });
    // Injector entries go with the classes that receive services, such as GameModeSwipeView with
    // its Inject list. TopBarView, ChargeBarView and PowerupSelectionView are filled from the
    // template alone and have no entry.
    injectors.Add<BubbleshooterCanvasController>();

    registry.Register<TopBarView>("KQ.QB.UI.TopBarView", [](TopBarView& v, const json& f) {
        // BaseBubbleshooterCanvasController uses transparencyAmount as the bar's target while the
        // player aims, so this template value sets how far the bar fades.
        ReadField(f, "transparencyAmount", v.transparencyAmount);
        ReadField(f, "transparencyChangeTime", v.transparencyChangeTime);
        ReadField(f, "referenceHeight", v.referenceHeight);
    });
    registry.SetLinker<TopBarView>("KQ.QB.UI.TopBarView", [](TopBarView& v, const json& f, const TemplateRefs& refs) {
        LinkTransition(v, f, refs);
        v.hudContainer = ReadRef<::ui::CanvasGroup>(f, "hudContainer", refs);
        v.gameModePopEmAllContainer = ReadRefObject(f, "gameModePopEmAllContainer", refs);
        v.rackEntitiesCounter = ReadRef<::ui::Label>(f, "rackEntitiesCounter", refs);
        v.gameModeFreeTheCrittersContainer = ReadRefObject(f, "gameModeFreeTheCrittersContainer", refs);
        v.crittersCounter = ReadRef<::ui::Label>(f, "crittersCounter", refs);
        v.eventCollectiblesContainer = ReadRefObject(f, "eventCollectiblesContainer", refs);
        v.collectiblesCounter = ReadRef<::ui::Label>(f, "collectiblesCounter", refs);
        // Only a template that names this object changes the member; the fields above are assigned
        // in any case.
        if (f.contains("escortObjectPositionUI")) v.escortObjectPositionUI = ReadRefObject(f, "escortObjectPositionUI", refs);
    });
    registry.Register<PauseMenuView>("KQ.QB.UI.PauseMenuView");
    injectors.Add<PauseMenuView>();
    registry.SetLinker<PauseMenuView>("KQ.QB.UI.PauseMenuView", [](PauseMenuView& v, const json& f, const TemplateRefs& refs) {
        LinkTransition(v, f, refs);
        // The screen attaches its own pause and resume handlers to the first two buttons in Start,
        // so the linker only has to supply the pointers. They must be in place before Start runs,
        // because Start skips a button that is null.
        v.pauseButton = ReadRef<::ui::Button>(f, "pauseButton", refs);
        v.resumeButton = ReadRef<::ui::Button>(f, "resumeButton", refs);
        v.quitButton = ReadRef<::ui::Button>(f, "quitButton", refs);
        v.pausePanel = ReadRefObject(f, "pausePanel", refs);
        // The text panel and the two sound toggles are optional: a template that leaves one out
        // keeps the member as it was.
        if (f.contains("pauseTextPanel")) v.pauseTextPanel = ReadRefObject(f, "pauseTextPanel", refs);
        if (f.contains("musicToggleButton")) v.musicToggleButton = ReadRef<fw::ToggleButton>(f, "musicToggleButton", refs);
        if (f.contains("sfxToggleButton")) v.sfxToggleButton = ReadRef<fw::ToggleButton>(f, "sfxToggleButton", refs);
    });
    // The pause menu's music and sound toggles are of this framework class, so a template that
    // contains them needs it registered too.
    fw::RegisterToggleButton(registry);
    // The check at the top covers the level screen's name only and says nothing about this shared
    // class. Registry and injector entry are added together under one condition, so the two stay
    // in step.
    if (!registry.Contains(kLocaText)) {
        registry.Register<lib::localisation::LocaText>(kLocaText, [](lib::localisation::LocaText& t, const json& f) {
            ReadField(f, "locaKey", t.locaKey);
        });
        injectors.Add<lib::localisation::LocaText>();
    }
    // Each power-up button raises the panel's selection with its type.
    registry.Register<PowerUpButtonView>("KQ.QB.UI.PowerUpButtonView", [](PowerUpButtonView& v, const json& f) {
        // The type is stored as a number and cast to the enum; a button whose template gives no
        // type keeps its default.
        if (f.contains("type")) v.type = static_cast<lib::rack::PowerUpType>(f.at("type").get<int>());
    });
    registry.SetLinker<PowerUpButtonView>("KQ.QB.UI.PowerUpButtonView", [](PowerUpButtonView& v, const json& f, const TemplateRefs& refs) {
        v.button = ReadRef<::ui::Button>(f, "button", refs);
        v.plusIconContainer = ReadRefObject(f, "plusIconContainer", refs);
        v.amountContainer = ReadRefObject(f, "amountContainer", refs);
        v.amountLabel = ReadRef<::ui::Label>(f, "amountLabel", refs);
        // The click needs both ends, so it is wired only when the panel and the button were found.
        // The listener asks the view for its type at the time of the click instead of fixing it
        // here. It holds plain pointers, so the panel and the button view must both be alive
        // whenever the button can be clicked.
        auto* selection = f.contains("selection") ? ReadRef<PowerupSelectionView>(f, "selection", refs) : nullptr;
        if (selection != nullptr && v.button != nullptr) {
            PowerUpButtonView* view = &v;
            v.button->onClick.AddListener([selection, view] { selection->OnPowerupButtonClicked(view->Type()); });
        }
    });
    injectors.Add<PowerUpButtonView>();
    registry.Register<PowerupSelectionView>("KQ.QB.UI.PowerupSelectionView");
    registry.SetLinker<PowerupSelectionView>("KQ.QB.UI.PowerupSelectionView",
                                            [](PowerupSelectionView& v, const json& f, const TemplateRefs& refs) { LinkTransition(v, f, refs); });
    registry.Register<PowerUpActiveView>("KQ.QB.UI.PowerUpActiveView");
    registry.SetLinker<PowerUpActiveView>("KQ.QB.UI.PowerUpActiveView", [](PowerUpActiveView& v, const json& f, const TemplateRefs& refs) {
        LinkTransition(v, f, refs);
        // The close button is not stored in the view; it is looked up just to attach the listener,
        // and a template without one gives a view with no close click.
        auto* close = f.contains("closeButton") ? ReadRef<::ui::Button>(f, "closeButton", refs) : nullptr;
        if (close != nullptr) {
            PowerUpActiveView* view = &v;
            close->onClick.AddListener([view] { view->CloseButtonClicked(); });
        }
    });
    injectors.Add<PowerUpActiveView>();
    // RegisterHudParts receives only the registry, so the injector entries for its classes follow
    // here. A class added there that takes services needs its line in this list as well.
    RegisterHudParts(registry);
    injectors.Add<LowBubblesWarningController>();
    injectors.Add<ShotResultCelebrationController>();
    injectors.Add<ChargeBarController>();
    injectors.Add<ScorePanelController>();
    injectors.Add<GameModeSwipeView>();
    injectors.Add<AppWentToBackgroundPanel>();
}

}  // namespace kq::qb::level_ui
