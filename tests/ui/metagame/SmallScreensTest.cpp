// The shell's small screens: the daily bonus screen's sequence and back button (and its close
// when no builder is bound), the hook button that locks its screen before its edge fires.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/fsm/SequenceableState.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/metagame/DailyBonusCanvasController.hpp"
#include "ui/metagame/StoryboardHookButton.hpp"

namespace {

using namespace qb::ui::metagame;
using kq::lib::fsm::ISequenceableState;
using kq::lib::fsm::SequenceableState;

// A daily bonus sequence as the bonus feature builds it: show the ready text and the continue
// button, on continue play the reward flights, then end the presentation.
class TwoStepBuilder final : public IDailyBonusSequenceBuilder {
public:
    struct ShowContinue final : SequenceableState {
        DailyBonusCanvasController* screen = nullptr;
        std::vector<std::string>* log = nullptr;
        void Enter() override {
            log->push_back("continue shown");
            screen->Setup(true);
            screen->AnimateContinueButton([this] {
                log->push_back("continued");
                TakeFinished();
            });
        }
    };
    struct Finish final : SequenceableState {
        DailyBonusCanvasController* screen = nullptr;
        void Enter() override {
            screen->StartDoobering([this] { screen->FinishSequence(); });
        }
    };
    void Setup(DailyBonusCanvasController& screen) override { screen_ = &screen; }
    std::vector<std::shared_ptr<ISequenceableState>> BuildSequence() override {
        auto first = std::make_shared<ShowContinue>();
        first->screen = screen_;
        first->log = &log;
        auto second = std::make_shared<Finish>();
        second->screen = screen_;
        return {first, second};
    }
    DailyBonusCanvasController* screen_ = nullptr;
    std::vector<std::string> log;
};

class SmallScreensTest : public ::testing::Test, protected navtest::Navigation {
protected:
    DailyBonusCanvasController& MakeDailyBonus(IDailyBonusSequenceBuilder* builder) {
        auto& object = scenes.CreateObject("DailyBonus");
        auto& screen = object.AddComponent<DailyBonusCanvasController>();
        screen.Construct(builder, nullptr);
        for (const char* name : {DailyBonusCanvasController::kRewardReadyPath, DailyBonusCanvasController::kNextRewardPath}) {
            scenes.CreateObject(name, object.GetTransform());
        }
        auto& button = scenes.CreateObject(DailyBonusCanvasController::kContinuePath, object.GetTransform());
        button.AddComponent<ui::Button>();
        button.SetActive(false);
        return screen;
    }
    static bool Active(DailyBonusCanvasController& screen, const char* name) {
        return screen.GetGameObject().GetTransform().Find(name)->GetGameObject().ActiveSelf();
    }
};

TEST_F(SmallScreensTest, TheDailyBonusBackButtonWaitsForTheContinueButtonThenPressesIt) {
    TwoStepBuilder builder;
    auto& screen = MakeDailyBonus(&builder);
    int finished = 0;
    screen.Dismiss();  // before anything is shown: nothing
    EXPECT_TRUE(builder.log.empty());
    screen.Initialize([&finished] { ++finished; });
    ASSERT_NE(screen.StateMachine(), nullptr);
    EXPECT_EQ(screen.StateMachine()->CanvasController(), &screen);
    EXPECT_EQ(builder.log, std::vector<std::string>{"continue shown"});
    EXPECT_TRUE(Active(screen, DailyBonusCanvasController::kRewardReadyPath));
    EXPECT_FALSE(Active(screen, DailyBonusCanvasController::kNextRewardPath));
    EXPECT_TRUE(Active(screen, DailyBonusCanvasController::kContinuePath));
    EXPECT_EQ(finished, 0);
    engine::CaptureLogSink log;  // the edge has no storyboard here: refused and logged
    screen.Dismiss();
    EXPECT_EQ(builder.log, (std::vector<std::string>{"continue shown", "continued"}));
    EXPECT_EQ(finished, 1) << "the flights (none here) end the presentation";
}

TEST_F(SmallScreensTest, WithoutABuilderTheDailyBonusLogsClosesAndLetsTheSequenceGoOn) {
    engine::CaptureLogSink log;
    auto& screen = MakeDailyBonus(nullptr);
    int finished = 0;
    screen.Initialize([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains(DailyBonusCanvasController::NoBuilderError, engine::LogLevel::Error));
    EXPECT_EQ(screen.StateMachine(), nullptr);
    screen.Dismiss();
    EXPECT_EQ(finished, 1) << "no continue button: the back button does nothing";
}

TEST_F(SmallScreensTest, AHookButtonLocksItsScreenBeforeItsEdgeFires) {
    auto& object = scenes.CreateObject("Screen");
    auto& screen = object.AddComponent<qb::ui::framework::BaseCanvasController>();
    auto& group = object.AddComponent<ui::CanvasGroup>();
    screen.SetContentCanvasGroup(&group);
    group.interactable = true;
    auto& row = scenes.CreateObject("Row", object.GetTransform());
    auto& buttonObject = scenes.CreateObject("Hook", row.GetTransform());
    auto& button = buttonObject.AddComponent<ui::Button>();
    auto& hook = buttonObject.AddComponent<StoryboardHookButton>();
    std::vector<bool> interactableWhenFired;
    hook.Connect([&] { interactableWhenFired.push_back(group.interactable); });
    button.Click();
    EXPECT_EQ(interactableWhenFired, std::vector<bool>{false});
}

}  // namespace
