// A level of the fixture funnel played through the composition root with a scripted finger: the
// finger goes down on the play field, is held, and lifts; the level aims through the camera rig,
// shoots, resolves the board and, with the board cleared, wins.
#include <gtest/gtest.h>

#include <string>

#include "board/grid/HexGridService.hpp"
#include "foundation/fsm/IState.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "level/states/StateMachineManager.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace s = kq::lib::bubbleshooter::signals;

TEST(LevelShotE2E, AHeldFingerAimsAndTheShotThatClearsTheBoardWinsTheLevel) {
    e2e::GameProcess game;
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    game.project->Container().Resolve<kq::lib::scenes::ILoadingScreen>().ShowLoadingScreen([] {});
    game.EnterLevel(1);
    di::Container* level = nullptr;
    for (int frame = 0; frame < 900; ++frame) {
        level = game.Level();
        if (level != nullptr && e2e::CurrentStateName(*level) == "UserInteractionState") break;
        game.loop.RunFrame();
    }
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(e2e::CurrentStateName(*level), "UserInteractionState");

    int launched = 0;
    game.project->Container().Bus().Subscribe<s::BubbleLaunchedSignal>(&launched, [&](const s::BubbleLaunchedSignal&) {
        ++launched;
    });
    // Aim at the middle of the three bubbles of the top row: the shot joins them to a group of four.
    auto& grid = level->Resolve<kq::lib::rack::HexGridService>();
    e2e::Finger finger;
    ASSERT_TRUE(finger.AimAt(*level, {2, 1}))
        << "the level's camera rig has no camera to carry touches into the world";
    int won = 0;
    std::size_t entitiesAtWin = 99;
    level->Bus().Subscribe<kq::qb::level::LevelCompleteSignal>(&won, [&](const kq::qb::level::LevelCompleteSignal&) {
        ++won;
        entitiesAtWin = 0;
        for (const auto& entity : grid.GetAllEntities()) {
            (void)entity;
            ++entitiesAtWin;
        }
    });
    for (int frame = 0; frame < 900 && won == 0 && game.Level() == level; ++frame) game.loop.RunFrame();
    finger.Lift();
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(entitiesAtWin, 0u);
}

}  // namespace
