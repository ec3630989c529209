// The level scene booted through the composition root over the fixture content: a level of the
// fixture funnel boots into its intro with the start-up's announcements, and a level that cannot
// be read fails the boot, shown with the restart popup.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "foundation/fsm/IState.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "level/boot/BubbleShooterInitService.hpp"
#include "level/boot/BubbleShooterSceneManager.hpp"
#include "level/signals/BubbleShooterStateChangedSignal.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

using kq::lib::bubbleshooter::signals::BubbleShooterStateChangedSignal;
namespace bs = kq::qb::bubbleshooter;

std::string ShortName(const kq::lib::fsm::IState* state) {
    const std::string text = kq::lib::fsm::StateText(state);
    const auto colon = text.rfind("::");
    const auto dot = text.rfind('.');
    const auto cut = colon != std::string::npos ? colon + 2 : dot != std::string::npos ? dot + 1 : 0;
    return text.substr(cut);
}

TEST(LevelBootE2E, TheFixtureContentIsPackedAndLoaded) {
    e2e::GameProcess game;
    ASSERT_EQ(game.packError, "");
    EXPECT_TRUE(game.bundlesReady);
    EXPECT_TRUE(game.funnelsReady);
    EXPECT_NE(game.provider->CurrentLevelModel(), nullptr);
}

TEST(LevelBootE2E, AFunnelLevelBootsWithTheTransitionsAnnouncedInnermostFirst) {
    engine::CaptureLogSink log;
    e2e::GameProcess game;
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    std::vector<std::string> announced;
    int key = 0;
    // The level bus exists from the scene's load on; the boot starts a frame later.
    game.project->Container().Bus().Subscribe<kq::lib::scenes::SceneLoadedSignal>(
        &key, [&](const kq::lib::scenes::SceneLoadedSignal& loaded) {
            di::Container* level = game.project->ContextOf(loaded.Scene());
            if (level == nullptr) return;
            level->Bus().Subscribe<BubbleShooterStateChangedSignal>(&key, [&](const BubbleShooterStateChangedSignal& s) {
                announced.push_back(ShortName(s.FromState) + " -> " + ShortName(s.ToState) + " " +
                                    std::to_string(static_cast<int>(s.GameMode)));
            });
        });
    game.EnterLevel(5);
    game.project->Container().Bus().Unsubscribe<kq::lib::scenes::SceneLoadedSignal>(&key);
    di::Container* level = game.Level();
    ASSERT_NE(level, nullptr);
    for (const auto& e : log.Entries()) std::cerr << "LOG " << static_cast<int>(e.level) << " " << e.message << "\n";
    ASSERT_GE(announced.size(), 3u) << (announced.empty() ? "" : announced.back());
    const std::vector<std::string> triple(announced.begin(), announced.begin() + 3);
    EXPECT_EQ(triple, (std::vector<std::string>{"RackViewInitializationState -> LoadingScreenHidingState 1",
                                                "RackConstructionState -> RackViewInitializationState 1",
                                                " -> LoadingScreenHidingState 1"}));
    auto& boot = level->Resolve<bs::BubbleShooterInitService>();
    EXPECT_EQ(boot.LoadingProgress(), 1.0f);
    EXPECT_EQ(level->Resolve<bs::BubbleShooterSceneManager>().BootError(), "");
    EXPECT_TRUE(game.restartReasons.empty());
    EXPECT_TRUE(log.Contains("Level to load: Pop three (e2e_popall_1) [Difficulty: Normal]"));
}

TEST(LevelBootE2E, AMissingLevelFailsTheBootAndShowsTheRestartPopupWithTheReason) {
    engine::CaptureLogSink log;
    e2e::GameProcess game({.leaveOut = {"e2e_popall_1"}});
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    game.EnterLevel();
    ASSERT_NE(game.Level(), nullptr);
    EXPECT_EQ(game.restartReasons, std::vector<std::string>{"Invalid level model, could not load."});
    EXPECT_EQ(game.Level()->Resolve<bs::BubbleShooterInitService>().LoadingProgress(), 0.0f);
    EXPECT_TRUE(log.Contains("the level could not start: Invalid level model, could not load.", engine::LogLevel::Error));
}

}  // namespace
