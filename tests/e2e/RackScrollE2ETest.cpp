// A board that grows below the screen during play (the fixture screen shows six rows): after the shot's board animation the camera
// shows the board's new lowest row, so the board never comes down onto the launcher.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "apps/installers/LevelSceneBindings.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "tests/e2e/FullPresentationLevel.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace level = kq::qb::level;

std::string Bubble(int color, int x, int y) {
    return R"({"ComponentModels": [
       {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":)" +
           std::to_string(color) + R"(}"},
       {"ComponentType": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentData": "{}"}],
     "Coordinates": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}}";
}

// A chain of bubbles of alternating colours down the middle column to row `lowest`: no shot pops anything,
// every shot hangs below the chain.
std::shared_ptr<const level::LevelModel> ChainLevel(int lowest) {
    std::string entities;
    for (int row = 0; row <= lowest; ++row) entities += (row > 0 ? "," : "") + Bubble(1 + row % 2, 2, row);
    const std::string json = R"({"Id": "chain", "Name": "Chain", "RowCount": )" + std::to_string(lowest + 1) +
                             R"(, "AvailableColors": [1, 2], "GameModeModel": {"GameModeType": 1},
      "HopperModel": {"TotalEntityCount": 4}, "SeedModel": {"seeds": [5]}, "RackEntities": [)" + entities + "]}";
    auto model = level::LevelModel::FromJson(json);
    return model ? std::make_shared<const level::LevelModel>(std::move(*model)) : nullptr;
}

// The instant presentation of the level runner and the tests, and the game's full one with its
// board replay (the camera's move to the board's end is one of the replay's steps there).
class RackScrollE2E : public testing::TestWithParam<kq::installers::LevelPresentation> {};

// The full presentation plays the game's own replay configurations.
e2e::ProcessOptions OptionsFor(kq::installers::LevelPresentation presentation) {
    return presentation == kq::installers::LevelPresentation::Full ? e2e::FixturesWithReplayContent() : e2e::ProcessOptions{};
}

TEST_P(RackScrollE2E, TheCameraFollowsTheBoardDownAfterAShotAddsARowBelowTheScreen) {
    e2e::GameProcess game(OptionsFor(GetParam()));
    kq::installers::LevelSceneSettings::presentation = GetParam();
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    auto model = ChainLevel(5);
    ASSERT_NE(model, nullptr);
    e2e::OneLevel levels(model);
    di::Container* level = game.EnterLevelAndWaitForPlay(&levels);
    ASSERT_NE(level, nullptr);
    auto& grid = level->Resolve<kq::lib::rack::HexGridService>();
    auto& camera = level->Resolve<bs::CameraRigManager>();
    ASSERT_EQ(grid.CurrentLowestRow(), 5);
    // How far the camera is from the place that shows `row` as the lowest row in view.
    const auto offFrom = [&camera](int row) {
        return std::fabs(camera.Position().y - camera.CalculateCameraPositionForRow(row).y);
    };
    ASSERT_LT(offFrom(5), 1e-3f) << "the intro shows the lowest row";

    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        const int lowestBefore = grid.CurrentLowestRow();
        e2e::Finger finger;
        // Straight up at the chain's last bubble: the shot hangs below it.
        ASSERT_TRUE(finger.AimAt(*level, {2, lowestBefore}));
        game.loop.RunFrames(5);
        ASSERT_TRUE(game.RunUntil([&] { return e2e::CurrentStateName(*level) == "UserInteractionState"; }, 900));
        finger.Lift();
        if (shot == 1) {
            ASSERT_EQ(grid.CurrentLowestRow(), lowestBefore + 1) << "the shot hangs below the chain";
            EXPECT_GT(offFrom(lowestBefore), 0.5f) << "the camera has moved on";
        }
        EXPECT_LT(offFrom(grid.CurrentLowestRow()), 1e-3f) << "the board's lowest row is the lowest in view";
        // The launcher stays below the board's lowest bubble.
        const float lowestY = grid.ConvertOffsetToWorldCoordinates({2, grid.CurrentLowestRow()}).y;
        EXPECT_LT(level->Resolve<bs::HopperManager>().ShootingBubblePosition().y, lowestY);
    }
    EXPECT_TRUE(game.restartReasons.empty());
}

INSTANTIATE_TEST_SUITE_P(Presentations, RackScrollE2E,
                         testing::Values(kq::installers::LevelPresentation::Instant, kq::installers::LevelPresentation::Full),
                         [](const testing::TestParamInfo<kq::installers::LevelPresentation>& info) {
                             return info.param == kq::installers::LevelPresentation::Full ? "FullBinding" : "InstantBinding";
                         });

}  // namespace
