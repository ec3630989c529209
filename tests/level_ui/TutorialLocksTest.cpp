// The feature locks on a level canvas found among all loaded objects, inactive ones included: the
// power-up buttons by type, the whole panel, the charge bar and the way home.
#include <gtest/gtest.h>

#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "level_ui/tutorial/FTUEManagerBubbleshooter.hpp"
#include "level_ui/tutorial/FeatureLockModules.hpp"
#include "tests/level_ui/TutorialFixture.hpp"

namespace {

using namespace tutorialtest;
using kq::lib::rack::PowerUpType;
namespace lu = kq::qb::level_ui;

// Lets a SceneService be built without any loading visuals; a request to show the screen is
// answered at once.
struct NoLoadingScreen final : kq::lib::scenes::ILoadingScreen {
    bool IsShown() const override { return false; }
    void ShowLoadingScreen(std::function<void()> didAppear) override {
        if (didAppear) didAppear();
    }
    void HideLoadingScreen() override {}
};

// The modules under test reach the canvas only through the scene service, so the checks read the
// scene objects afterwards. The machine stays empty throughout, as these locks are judged by what
// they do to the scene.
class LocksTest : public ::testing::Test, protected TutorialScreens {
protected:
    // A level canvas whose object is inactive, with a panel of the four power-up buttons, a charge
    // bar and a pause menu with its quit button.
    LocksTest() {
        auto& root = scenes.CreateObject("Level");
        // Only the root is switched off. The children keep their own active flags, which is what
        // the tests compare.
        root.SetActive(false);
        canvas = &root.AddComponent<lu::BubbleshooterCanvasController>();
        auto& panelObject = scenes.CreateObject("Panel", root.GetTransform());
        canvas->powerupSelection = &panelObject.AddComponent<lu::PowerupSelectionView>();
        // This order is also the order of Shown(), so the expected lists below must follow it.
        for (PowerUpType type : {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack, PowerUpType::MultiMatcher}) {
            auto& b = scenes.CreateObject("Button", panelObject.GetTransform());
            auto& view = b.AddComponent<lu::PowerUpButtonView>();
            view.type = type;
            buttons.push_back(&view);
        }
        canvas->chargeBar = &scenes.CreateObject("ChargeBar", root.GetTransform()).AddComponent<lu::ChargeBarController>();
        auto& pause = scenes.CreateObject("Pause", root.GetTransform());
        canvas->pauseMenu = &pause.AddComponent<lu::PauseMenuView>();
        canvas->pauseMenu->quitButton = &scenes.CreateObject("Quit", pause.GetTransform()).AddComponent<ui::Button>();
    }
    // The types of the buttons left active.
    std::vector<PowerUpType> Shown() const {
        std::vector<PowerUpType> shown;
        for (auto* b : buttons) {
            // Asks for the object's own flag. Under the inactive root, a check of the whole
            // hierarchy would report every button as hidden.
            if (b->GetGameObject().ActiveSelf()) shown.push_back(b->Type());
        }
        return shown;
    }
    NoLoadingScreen loading;
    // Built from a reference to loading, which therefore has to be declared first.
    kq::lib::scenes::SceneService sceneService{container.Bus(), loading, scenes};
    lu::BubbleshooterCanvasController* canvas = nullptr;
    std::vector<lu::PowerUpButtonView*> buttons;
    fsm::FiniteStateMachine machine;
};

TEST_F(LocksTest, TheLevelCanvasIsFoundEvenWhileItsObjectIsInactive) {
    EXPECT_EQ(ftue::FindLevelCanvas(&sceneService), canvas);
    // The same search without inactive objects finds nothing, which shows that FindLevelCanvas has
    // to include them.
    EXPECT_EQ(sceneService.FindObjectOfType<lu::BubbleshooterCanvasController>(false), nullptr);
    EXPECT_EQ(ftue::FindLevelCanvas(nullptr), nullptr);
}

// The number is the main level counted from one. At level 13, ClearVisibleRack and ColorRemover
// are hidden, so ColorBomb and MultiMatcher remain; at 26 only ClearVisibleRack is still hidden.
TEST_F(LocksTest, TheButtonsLeftByMainLevel) {
    const struct {
        int n;
        std::vector<PowerUpType> shown;
        bool panelHidden;
    } cases[] = {
        {8, {PowerUpType::ColorBomb}, false},
        {13, {PowerUpType::ColorBomb, PowerUpType::MultiMatcher}, false},
        {26, {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::MultiMatcher}, false},
        {1, {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack, PowerUpType::MultiMatcher}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The cases share one canvas, so the buttons and the panel are put back before each;
        // otherwise buttons hidden for level 8 would still be missing at level 13.
        for (auto* b : buttons) b->GetGameObject().SetActive(true);
        canvas->powerupSelection->SetInactive(false);
        canvas->powerupSelection->GetGameObject().SetActive(true);
        ftue::DisablePowerupButtonsModule module(&sceneService);
        module.Setup(ftue::FTUEManagerBubbleshooter::HiddenPowerUps(c.n)).ModifyGameFlow(machine, container);
        // When every type is locked, the panel as a whole is marked inactive instead of being
        // judged button by button. That is why the list in the level 1 row is not compared.
        EXPECT_EQ(canvas->powerupSelection->Inactive(), c.panelHidden);
        if (!c.panelHidden) {
            EXPECT_EQ(Shown(), c.shown);
        }
    }
}

TEST_F(LocksTest, TheChargeBarAndTheQuitButtonGo) {
    // Passing null as the first argument does not stop the lock: the bar is found through the
    // scene service alone.
    ftue::DisableChargebarModule(nullptr, &sceneService).ModifyGameFlow(machine, container);
    EXPECT_FALSE(canvas->chargeBar->GetGameObject().ActiveSelf());
    // The quit button's own object is switched off, so the pause menu can stay in use without the
    // way home.
    ftue::DisableHomeButtonModule(&sceneService).ModifyGameFlow(machine, container);
    EXPECT_FALSE(canvas->pauseMenu->quitButton->GetGameObject().ActiveSelf());
    // Without a level canvas nothing is touched and nothing fails.
    ftue::DisableHomeButtonModule(nullptr).ModifyGameFlow(machine, container);
}

}  // namespace
