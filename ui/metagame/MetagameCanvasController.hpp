#pragma once
// The metagame's main screen: a horizontal strip of five full-screen panels (each a child screen
// of its own, asked for by class name), a HUD on top and a bottom navigation bar with one button
// per panel. The device back button returns to the Village and, there, asks whether to quit.
#include <memory>
#include <string>

#include "foundation/backend/ILivesService.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/Container.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "ui/metagame/MetaHudBottomNavBarView.hpp"
#include "ui/metagame/MetagamePanelMenuController.hpp"

namespace qb::ui::metagame {

class MetagameCanvasController final : public framework::BaseCanvasController, public framework::IDismissable {
public:
    static constexpr const char* FullName = "KQ.QB.UI.MetagameCanvasController";
    static constexpr const char* TRANSITION_METAGAME_PREGAME = "Metagame->Pregame";
    static constexpr const char* TRANSITION_METAGAME_OUT_OF_LIVES = "Metagame->OutOfLives";
    static constexpr const char* TRANSITION_METAGAME_QUIT_CONFIRM = "Metagame->QuitConfirm";
    // The template's parts.
    static constexpr const char* kStripPath = "Strip";
    static constexpr const char* kHudPath = "Hud";
    static constexpr const char* kNavBarPath = "NavBar";
    static constexpr const char* kHighlightPath = "NavBar/Highlight";
    static constexpr const char* kLivesPath = "Hud/Lives";
    static constexpr const char* kCurrencyPath = "Hud/Currency";
    // The panels' classes in panel-index order, and their navigation texts.
    static const std::string& PanelClass(int index);
    static const char* NavigationTextKey(int index);

    using Inject = di::Deps<di::SignalBus&, kq::lib::backend::ILivesService&, kq::qb::level::LevelSelectionService&,
                            framework::UIDeviceButtonHandler&, kq::qb::level::PlayerProgressService&,
                            storyboard::Navigator&, kq::lib::localisation::LocalisationService*>;
    MetagameCanvasController();
    ~MetagameCanvasController() override;
    void Construct(di::SignalBus& signalBus, kq::lib::backend::ILivesService& livesService,
                   kq::qb::level::LevelSelectionService& levelSelectionService,
                   framework::UIDeviceButtonHandler& uiDeviceButtonHandler,
                   kq::qb::level::PlayerProgressService& playerProgressService, storyboard::Navigator& navigator,
                   kq::lib::localisation::LocalisationService* localisationService);

    MetagamePanelMenuController& PanelController() { return *panelController_; }
    MetaHudBottomNavBarView& BottomNavBar() { return bottomNavBar_; }

    // The Play buttons of the Village and Challenges panels call it.
    void OpenPregameScreen();
    void SetHUDInteractable(bool interactable);
    void HideUI(bool instantly);
    void HideTopUI(bool instantly);
    void ShowUI();
    void LockBottomHudButton(int index, bool state) { bottomNavBar_.LockButton(index, state); }
    ::ui::Button* GetBottomHudButton(int index) const { return bottomNavBar_.GetButton(index); }
    void SetPanelActive(const std::string& panelClass, bool state) { panelController_->SetPanelActive(panelClass, state); }
    // Takes the click action off the currency display ("Hud/Currency", when the HUD has one), so
    // that it no longer leads to the shop; for the rest of the scene.
    void DisableCurrencyButtonAction();
    bool CurrencyButtonActionDisabled() const { return currencyButtonActionDisabled_; }

    void Dismiss() override;
    using CanvasController::Dismiss;
    void CanvasDidAppear() override;
    void CanvasWillDisappear() override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPanelControllerReady();
    void OnPanelFocusChanged(const PanelFocusChangedSignal& signal);
    void OnLoadingScreenSignal(const kq::lib::signals::LoadingScreenSignal& signal);
    void OnLocaChange();
    void UpdateTexts();
    void UpdateLivesLabel();
    void SetGroupAlpha(const char* path, float alpha);

    di::SignalBus* signalBus_ = nullptr;
    kq::lib::backend::ILivesService* livesService_ = nullptr;
    kq::qb::level::LevelSelectionService* levelSelectionService_ = nullptr;
    framework::UIDeviceButtonHandler* uiDeviceButtonHandler_ = nullptr;
    kq::qb::level::PlayerProgressService* playerProgressService_ = nullptr;
    storyboard::Navigator* navigator_ = nullptr;
    kq::lib::localisation::LocalisationService* localisationService_ = nullptr;
    std::unique_ptr<MetagamePanelMenuController> panelController_;
    MetaHudBottomNavBarView bottomNavBar_;
    engine::ObjectRef<::ui::RectTransform> strip_;
    float cellWidth_ = 1080.0f;
    bool subscribed_ = false;
    bool currencyButtonActionDisabled_ = false;
};

}  // namespace qb::ui::metagame
