// The main screen's back button, pressed as the device sends it: on any panel but the Village it
// moves the strip back to the Village, animated; on the Village it opens the quit question, whose
// continue closes it and whose quit ends the game; a press while the question is still coming in
// is ignored.
#include <gtest/gtest.h>

#include "tests/ui/metagame/MainScreenFixture.hpp"

namespace {

using namespace mainscreentest;
using namespace qb::ui::metagame;

class MainScreenBackButtonTest : public MainScreenFixture {};

TEST_F(MainScreenBackButtonTest, OnAnyOtherPanelTheButtonMovesTheStripBackToTheVillageAnimated) {
    auto& main = ShowMainScreen();
    ASSERT_EQ(main.PanelController().PanelIndex(), PanelIndex::Village);
    for (int panel : {0, 1, 3, 4}) {
        SCOPED_TRACE(panel);
        main.PanelController().FocusPanel(panel, true);
        focus.clear();
        Back();
        EXPECT_EQ(main.PanelController().PanelIndex(), PanelIndex::Village);
        EXPECT_EQ(focus, std::vector<std::string>{"2 animated"});
        EXPECT_EQ(main.PresentedController(), nullptr) << "no quit question away from the Village";
        ExpectInputBackToNormal();
    }
}

TEST_F(MainScreenBackButtonTest, OnTheVillageItAsksOnceAndTheQuestionsBackButtonContinues) {
    auto& main = ShowMainScreen();
    focus.clear();
    bus.Fire(kq::lib::input::ButtonPressedSignal("Cancel"));
    loop.RunFrames(2);
    QuitQuestion* question = Question(main);
    ASSERT_NE(question, nullptr) << "the Village's back button opens the quit question";
    EXPECT_EQ(question->setups, 1);
    // The question is still coming in: the main screen is transitioning, and its back button
    // pressed again now opens nothing more.
    ASSERT_EQ(held->held.size(), 1u);
    main.Dismiss();
    loop.RunFrames(2);
    EXPECT_EQ(held->held.size(), 1u);
    EXPECT_EQ(question->setups, 1);
    held->CompleteOldest();
    loop.RunFrames(2);
    EXPECT_EQ(Question(main), question);
    // The back button on the question means continue: it closes, animated (with the edge's
    // animator, held again here), and the game goes on.
    Back();
    ASSERT_EQ(held->held.size(), 1u) << "the question leaves animated";
    held->CompleteOldest();
    loop.RunFrames(2);
    EXPECT_EQ(main.PresentedController(), nullptr);
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_TRUE(focus.empty()) << "the strip stays on the Village";
    ExpectInputBackToNormal();
}

TEST_F(MainScreenBackButtonTest, TheQuestionsQuitEndsTheGame) {
    auto& main = ShowMainScreen();
    Back();
    held->CompleteOldest();
    loop.RunFrames(2);
    QuitQuestion* question = Question(main);
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(engine::Application::QuitRequested());
    question->Quit();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

}  // namespace
