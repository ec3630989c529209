// The lesson states as the player meets them: the dialog-then-popup pattern with either step off,
// the popup-only lessons, the power-up presentation's timeline, and the power-up lesson without
// its level canvas.
#include <gtest/gtest.h>

#include "foundation/scenes/ILoadingScreen.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "level/input/InputManager.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "level_ui/tutorial/FTUEPowerUpPresentView.hpp"
#include "level_ui/tutorial/LessonStates.hpp"
#include "level_ui/tutorial/PowerUpLesson.hpp"
#include "tests/level_ui/TutorialFixture.hpp"

namespace {

using namespace tutorialtest;
using ftue::FtueStepId;

// Each test puts one real lesson state into a small machine, followed by a recording state, so an
// entry in path means the lesson has ended. Popups, dialogs and signals are read from the logs
// inherited from TutorialScreens.
class LessonStateTest : public ::testing::Test, protected TutorialScreens {
protected:
    // Builds a lesson with the given steps switched off and wires it to "after" in the current
    // machine. The caller still has to call Start, and needs a new machine before a second Make,
    // because both states are added to whatever machine holds at that moment.
    template <class State>
    std::shared_ptr<State> Make(std::vector<FtueStepId> off) {
        auto configuration = std::make_shared<ftue::FTUEConfiguration>();
        std::vector<std::string> names;
        for (FtueStepId step : off) names.emplace_back(StepName(step));
        configuration->disabledTutorialSteps = qb::ui::popups::TutorialStepList(names);
        ftue::BaseFTUEState::Services services;
        services.signalBus = &container.Bus();
        services.diContainer = &container;
        services.navigator = &navigator;
        services.configuration = configuration;
        auto state = std::make_shared<State>(services);
        auto after = std::make_shared<StepState>("after", path, false);
        machine->AddState(state);
        machine->AddState(after);
        // The transition takes raw pointers, and the local handle to "after" ends with this
        // function, so the state has to be registered in the machine as well.
        state->SetFinished(fsm::Transition(state.get(), after.get(), fsm::Mode::PushPop));
        return state;
    }
    void Touch() { input.OnTouchUp.Invoke(kq::lib::input::InputGesture(std::vector<kq::lib::input::TouchFinger>{})); }
    void ClosePopup() {
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // after it.
        ASSERT_FALSE(RootsOf<ftue::FTUEPopupCanvasController>().empty());
        RootsOf<ftue::FTUEPopupCanvasController>().back()->closeButton->Click();
        // Closing is given thirty frames to finish, because callers read path straight afterwards.
        Frames(30);
    }
    // What the player saw, in order, and whether the lesson is over.
    Log path;
    // Held by pointer so that a test can swap in an empty machine for each case. It is declared
    // after path and so destroyed before it, while the states still log there.
    std::unique_ptr<fsm::FiniteStateMachine> machine = std::make_unique<fsm::FiniteStateMachine>();
    kq::lib::input::InputManager input{container.Bus()};
    // Touch() invokes this same object, so whatever resolves the input manager from the container
    // hears the touch.
    LessonStateTest() { container.Bind<kq::lib::input::InputManager>().FromInstance(input); }
};

TEST_F(LessonStateTest, DialogThenPopupWithEitherStepOff) {
    const struct {
        const char* name;
        std::vector<FtueStepId> off;
        bool dialog, popup;
    } cases[] = {
        {"both on", {}, true, true},
        {"dialog off", {FtueStepId::ftue_lvl_0001_bs_dialog_01}, false, true},
        {"popup off", {FtueStepId::ftue_lvl_0001_bs_popup_01}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        popups.clear();
        path.clear();
        // A new machine drops the previous case's lesson and its "after" state, which would
        // otherwise still be registered.
        machine = std::make_unique<fsm::FiniteStateMachine>();
        Make<ftue::states::AimingState>(c.off);
        machine->Start();
        Frames(3);
        EXPECT_EQ(dialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            // The popup has to wait for the touch. With both steps on the counts run: one dialog
            // and no popup, touch, one popup, close, "after". With the popup off, the touch alone
            // leads to "after".
            EXPECT_TRUE(popups.empty());
            Touch();
            Frames(3);
        }
        EXPECT_EQ(popups.size(), c.popup ? 1u : 0u);
        if (c.popup) {
            // An open popup holds the lesson, so the next state must not have been entered yet.
            EXPECT_TRUE(path.empty());
            EXPECT_EQ(popups[0]->Content(), nullptr);  // no asset factory here: no content template
            ClosePopup();
        }
        EXPECT_EQ(path, Log{"after"});
        EXPECT_EQ(signals.back(), "leave");
    }
}

// The state shows its popup even with that step off. Honouring the switch is the module's part:
// GrulkPower1Module with the same step off leaves the machine alone.
TEST_F(LessonStateTest, APopupOnlyLessonShowsItsPopupWhateverTheSteps) {
    auto state = Make<ftue::states::GrulkPowerState>({FtueStepId::ftue_lvl_0005_bs_popup_02});
    EXPECT_EQ(state->GetLesson().popupIndex, 1);
    machine->Start();
    Frames(3);
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(popups.size(), 1u);
    ClosePopup();
    EXPECT_EQ(path, Log{"after"});
}

// A loading screen that is never shown.
struct HiddenLoadingScreen final : kq::lib::scenes::ILoadingScreen {
    bool IsShown() const override { return false; }
    // Reports the appearance at once, so a caller waiting for it goes on within the same call. The
    // test for an empty function matters because invoking one throws.
    void ShowLoadingScreen(std::function<void()> didAppear) override {
        if (didAppear) didAppear();
    }
    void HideLoadingScreen() override {}
};

TEST_F(LessonStateTest, WithoutALevelCanvasThePowerUpLessonGivesInputBackBeforeItMovesOn) {
    std::vector<std::pair<bool, bool>> inputs;
    container.Bus().Subscribe<kq::lib::signals::ChangeInputStateSignal>(&inputs, [&inputs](const kq::lib::signals::ChangeInputStateSignal& s) {
        // A flag the signal leaves unset is counted as enabled.
        inputs.emplace_back(s.UiEnabled().value_or(true), s.GesturesEnabled().value_or(true));
    });
    HiddenLoadingScreen loading;
    kq::lib::scenes::SceneService sceneService(container.Bus(), loading, scenes);
    ftue::BaseFTUEState::Services services;
    services.signalBus = &container.Bus();
    auto state = std::make_shared<ftue::states::PowerUpState>(services, &sceneService, nullptr);
    state->SetTargetPowerupType(kq::lib::rack::PowerUpType::ColorBomb);
    auto after = std::make_shared<StepState>("after", path, false);
    machine->AddState(state);
    machine->AddState(after);
    state->SetFinished(fsm::Transition(state.get(), after.get(), fsm::Mode::PushPop));
    machine->Start();
    // No frame is run, so both signals and the move to "after" happen inside Start(): input goes
    // off, no canvas is found, input comes back. A lesson that left without the second signal
    // would leave the player locked out.
    EXPECT_EQ(inputs, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
    EXPECT_EQ(path, Log{"after"});
}

TEST_F(LessonStateTest, ThePowerUpPresentationKeepsItsTimelineOnTheGameClock) {
    auto& canvas = scenes.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& buttonObject = scenes.CreateObject("Button", canvas.GetTransform());
    auto& button = buttonObject.AddComponent<kq::qb::level_ui::PowerUpButtonView>();
    button.button = &buttonObject.AddComponent<ui::Button>();
    auto& viewObject = scenes.CreateObject("Present", canvas.GetTransform());
    auto& view = viewObject.AddComponent<ftue::FTUEPowerUpPresentView>();
    view.backgroundImage = &viewObject.AddComponent<ui::Image>();
    // The 0.8 alpha is the value the fade-in has to come back to; the loop below watches for it.
    view.backgroundImage->SetColor({0.0f, 0.0f, 0.0f, 0.8f});
    view.powerupRectTransform = &scenes.CreateObject("Icon", viewObject.GetTransform()).AddComponent<ui::RectTransform>();
    view.powerUpIcon = &view.powerupRectTransform->GetGameObject().AddComponent<ui::Image>();
    // Minus one means "not seen yet", and an event that stays missing then fails its time check.
    double installedAt = -1.0, completedAt = -1.0;
    int frame = 0;
    // Both callbacks read frame by reference, so each records the frame being run when it fires.
    view.PlaySequence(button, [&] { installedAt = frame / 60.0; }, [&] { completedAt = frame / 60.0; });
    EXPECT_FALSE(buttonObject.ActiveSelf());
    auto scale = [&] { return view.powerupRectTransform->GetTransform().LocalScale().x; };
    double grownAt = -1.0, backgroundInAt = -1.0, buttonBackAt = -1.0;
    // 300 frames are five seconds, enough for the last event at 4.2 s, which is frame 252.
    for (frame = 1; frame <= 300; ++frame) {
        loop.RunFrame();
        const double t = frame / 60.0;
        // The first three frames are skipped (3 / 60 is not above 0.05), so a scale still at its
        // starting value is not taken for the end of the growth.
        if (grownAt < 0 && std::abs(scale() - 1.0f) < 1e-4f && t > 0.05) grownAt = t;
        if (backgroundInAt < 0 && std::abs(view.backgroundImage->Color().a - 0.8f) < 1e-4f) backgroundInAt = t;
        if (buttonBackAt < 0 && buttonObject.ActiveSelf()) buttonBackAt = t;
    }
    // One frame of slack, plus a little for rounding. The button's 3.03 s falls between frames 181
    // and 182, so it is first seen at 182 / 60, about 3.033.
    const double frameTime = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(grownAt, 0.3, frameTime);
    EXPECT_NEAR(backgroundInAt, 0.9, frameTime);
    EXPECT_NEAR(buttonBackAt, 3.03, frameTime);
    EXPECT_NEAR(installedAt, 3.1, frameTime);
    EXPECT_NEAR(completedAt, 4.2, frameTime);
    // The icon is gone into the button and the background is clear again.
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_FLOAT_EQ(view.backgroundImage->Color().a, 0.0f);
}

}  // namespace
