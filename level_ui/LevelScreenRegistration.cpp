#include "level_ui/LevelScreenRegistration.hpp"

#include "foundation/localisation/LocaText.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/JsonFields.hpp"
#include "platform/engine/TemplateLinks.hpp"

namespace kq::qb::level_ui {

namespace {

using engine::ReadField;
using engine::ReadRef;
using engine::ReadRefObject;
using engine::TemplateRefs;
using nlohmann::json;
namespace fw = ::qb::ui::framework;

constexpr const char* kToggleButton = "KQ.QB.UI.ToggleButton";
// A label's text key (the phrase shown, and shown again after a language change).
constexpr const char* kLocaText = "KQ.Lib.Localisation.LocaText";

// A view slides with the transition the template names, else with the one on its own object.
void LinkTransition(fw::BaseView& view, const json& f, const TemplateRefs& refs) {
    auto* transition = f.contains("transition") ? ReadRef<fw::SimpleTransition>(f, "transition", refs) : nullptr;
    if (transition == nullptr) transition = view.GetGameObject().GetComponent<fw::SimpleTransition>();
    view.SetTransition(transition);
}

}  // namespace

void RegisterLevelScreen(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors) {
    if (registry.Contains(BubbleshooterCanvasController::FullName)) return;
    registry.Register<BubbleshooterCanvasController>(BubbleshooterCanvasController::FullName);
    registry.SetLinker<BubbleshooterCanvasController>(
        BubbleshooterCanvasController::FullName, [](BubbleshooterCanvasController& s, const json& f, const TemplateRefs& refs) {
            if (f.contains("contentCanvasGroup")) s.SetContentCanvasGroup(ReadRef<::ui::CanvasGroup>(f, "contentCanvasGroup", refs));
            s.powerupSelection = ReadRef<PowerupSelectionView>(f, "powerupSelection", refs);
            s.powerUpActive = ReadRef<PowerUpActiveView>(f, "powerUpActive", refs);
            if (f.contains("chargeBar")) s.chargeBar = ReadRef<ChargeBarController>(f, "chargeBar", refs);
            s.topBar = ReadRef<TopBarView>(f, "topBar", refs);
            s.pauseMenu = ReadRef<PauseMenuView>(f, "pauseMenu", refs);
        });
    injectors.Add<BubbleshooterCanvasController>();

    registry.Register<TopBarView>("KQ.QB.UI.TopBarView", [](TopBarView& v, const json& f) {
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
        if (f.contains("escortObjectPositionUI")) v.escortObjectPositionUI = ReadRefObject(f, "escortObjectPositionUI", refs);
    });
    registry.Register<PauseMenuView>("KQ.QB.UI.PauseMenuView");
    injectors.Add<PauseMenuView>();
    registry.SetLinker<PauseMenuView>("KQ.QB.UI.PauseMenuView", [](PauseMenuView& v, const json& f, const TemplateRefs& refs) {
        LinkTransition(v, f, refs);
        v.pauseButton = ReadRef<::ui::Button>(f, "pauseButton", refs);
        v.resumeButton = ReadRef<::ui::Button>(f, "resumeButton", refs);
        v.quitButton = ReadRef<::ui::Button>(f, "quitButton", refs);
        v.pausePanel = ReadRefObject(f, "pausePanel", refs);
        if (f.contains("pauseTextPanel")) v.pauseTextPanel = ReadRefObject(f, "pauseTextPanel", refs);
        if (f.contains("musicToggleButton")) v.musicToggleButton = ReadRef<fw::ToggleButton>(f, "musicToggleButton", refs);
        if (f.contains("sfxToggleButton")) v.sfxToggleButton = ReadRef<fw::ToggleButton>(f, "sfxToggleButton", refs);
    });
    if (!registry.Contains(kToggleButton)) registry.Register<fw::ToggleButton>(kToggleButton);
    if (!registry.Contains(kLocaText)) {
        registry.Register<lib::localisation::LocaText>(kLocaText, [](lib::localisation::LocaText& t, const json& f) {
            ReadField(f, "locaKey", t.locaKey);
        });
        injectors.Add<lib::localisation::LocaText>();
    }
    // Each power-up button raises the panel's selection with its type.
    registry.Register<PowerUpButtonView>("KQ.QB.UI.PowerUpButtonView", [](PowerUpButtonView& v, const json& f) {
        if (f.contains("type")) v.type = static_cast<lib::rack::PowerUpType>(f.at("type").get<int>());
    });
    registry.SetLinker<PowerUpButtonView>("KQ.QB.UI.PowerUpButtonView", [](PowerUpButtonView& v, const json& f, const TemplateRefs& refs) {
        v.button = ReadRef<::ui::Button>(f, "button", refs);
        v.plusIconContainer = ReadRefObject(f, "plusIconContainer", refs);
        v.amountContainer = ReadRefObject(f, "amountContainer", refs);
        v.amountLabel = ReadRef<::ui::Label>(f, "amountLabel", refs);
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
        auto* close = f.contains("closeButton") ? ReadRef<::ui::Button>(f, "closeButton", refs) : nullptr;
        if (close != nullptr) {
            PowerUpActiveView* view = &v;
            close->onClick.AddListener([view] { view->CloseButtonClicked(); });
        }
    });
    injectors.Add<PowerUpActiveView>();
}

}  // namespace kq::qb::level_ui
