// The level runner's plays in real level scenes over the packed fixture content: the simulated
// player wins a level one shot clears and loses one it cannot clear, and two runs of the same task
// give the same report bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "apps/runner/AutoplayJobRunner.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "apps/runner/LevelPlaySession.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace autoplay = bs::autoplay;

std::string Bubble(int color, int x, int y) {
    return R"({"ComponentModels": [
       {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":)" +
           std::to_string(color) + R"(}"},
       {"ComponentType": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentData": "{}"}],
     "Coordinates": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}}";
}

// Three bubbles of the launcher's one colour in a row: the first shot beside them pops the board.
std::string OneShotLevel() {
    return R"({"Id": "one_shot", "Name": "One shot", "RowCount": 2, "AvailableColors": [1],
      "GameModeModel": {"GameModeType": 1}, "HopperModel": {"TotalEntityCount": 3}, "SeedModel": {"seeds": [5]},
      "RackEntities": [)" + Bubble(1, 1, 0) + "," + Bubble(1, 2, 0) + "," + Bubble(1, 3, 0) + "]}";
}

// Alternating colours, so no landing cell touches two of one colour, and a single bubble to shoot:
// nothing can pop and the launcher runs dry.
std::string NoWayLevel() {
    std::string entities;
    for (int x = 0; x < 6; ++x) entities += (x > 0 ? "," : "") + Bubble(1 + x % 2, x, 0);
    return R"({"Id": "no_way", "Name": "No way", "RowCount": 2, "AvailableColors": [1, 2],
      "GameModeModel": {"GameModeType": 1}, "HopperModel": {"TotalEntityCount": 1}, "SeedModel": {"seeds": [5]},
      "RackEntities": [)" + entities + "]}";
}

// The launcher loads a bubble of the wrong colour first and the board's colour second: only the
// swapped bubble pops the board, so one launch wins only when the bot's tap swaps the launcher.
std::string SwapLevel() {
    const auto loaded = [](int color) {
        return R"({"ComponentModels": [
           {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":)" +
               std::to_string(color) + R"(}"},
           {"ComponentType": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentData": "{}"}]})";
    };
    return R"({"Id": "swap_first", "Name": "Swap first", "RowCount": 2, "AvailableColors": [1, 2],
      "GameModeModel": {"GameModeType": 1}, "SeedModel": {"seeds": [5]},
      "HopperModel": {"TotalEntityCount": 2, "EntityOrder": [)" + loaded(2) + "," + loaded(1) + R"(]},
      "RackEntities": [)" + Bubble(1, 1, 0) + "," + Bubble(1, 2, 0) + "," + Bubble(1, 3, 0) + "]}";
}

std::string Job(const std::string& level, int seed, int times) {
    return R"({"LevelId": ")" + level + R"(", "AutoplaySkillLevel": 1, "LevelDifficulty": 1, "Seed": )" +
           std::to_string(seed) + R"(, "TimesToPlay": )" + std::to_string(times) + "}";
}

autoplay::AutoplayConfiguration BotConfiguration() {
    autoplay::AutoplayConfiguration configuration;
    autoplay::AutoplaySettings normal;
    normal.autoplaySkillLevel = autoplay::AutoplaySkillLevel::Normal;
    normal.shotAngleStep = 2.0f;
    normal.additionalVisibleRows = 1;
    normal.shotSelectionScorePercentRange = {80.0f, 100.0f};
    configuration.settings.push_back(normal);
    autoplay::AutoplayGameModeSettings popAll;
    popAll.gameMode = kq::qb::GameModeType::PopAll;
    popAll.entityScoreConfig.defaultScore = 1;
    configuration.gameModeSettings.push_back(popAll);
    return configuration;
}

class RunnerPlays : public ::testing::Test {
protected:
    // Plays the task's jobs in the test's game process; the report.
    std::vector<autoplay::AutoplayJobReport> Run(const std::string& jobs) {
        const std::string path = game.folder.Path() + "/task.json";
        std::ofstream(path) << R"({"LevelModels": [)" << OneShotLevel() << "," << NoWayLevel() << "," << SwapLevel() << R"(], "Jobs": [)" << jobs
                            << "]}";
        bs::BubbleShooterStandaloneManager manager;
        manager.ReadArguments({std::string("autoplayTask=") + path});
        std::string error;
        const auto toPlay = manager.Jobs(autoplay::AutoplaySkillLevel::Normal, 1, error);
        EXPECT_FALSE(toPlay.empty()) << error;
        autoplay::LevelPlaySession session(*game.project, game.loop, manager);
        autoplay::AutoplayJobRunner runner(configuration, [&session](const autoplay::AutoplayPlayRequest& r) { return session.Play(r); });
        return runner.Run(toPlay, manager);
    }

    e2e::GameProcess game;
    autoplay::AutoplayConfiguration configuration = BotConfiguration();
};

TEST_F(RunnerPlays, TheBotWinsALevelOneShotClearsSwapsWhenOnlyTheSecondBubbleScoresAndLosesOneItCannotClear) {
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    const auto reports = Run(Job("one_shot", 5, 1) + "," + Job("no_way", 5, 1) + "," + Job("swap_first", 5, 1));
    ASSERT_EQ(reports.size(), 3u);
    const struct {
        const char* level;
        autoplay::AutoplayPlayEnd end;
        int usedBubbles;
        bool scored;
    } expected[] = {
        {"one_shot", autoplay::AutoplayPlayEnd::Won, 1, true},
        {"no_way", autoplay::AutoplayPlayEnd::OutOfBubbles, 1, false},
        {"swap_first", autoplay::AutoplayPlayEnd::Won, 1, true},
    };
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(expected[i].level);
        EXPECT_EQ(reports[i].Job.LevelId, expected[i].level);
        EXPECT_EQ(reports[i].Failure, "");
        ASSERT_EQ(reports[i].Plays.size(), 1u);
        const auto& play = reports[i].Plays[0];
        EXPECT_EQ(play.Failure, "");
        EXPECT_EQ(play.End, expected[i].end);
        EXPECT_EQ(play.Result.UsedBubbles, expected[i].usedBubbles);
        EXPECT_EQ(play.Score > 0, expected[i].scored) << play.Score;
        EXPECT_EQ(play.Stars > 0, expected[i].end == autoplay::AutoplayPlayEnd::Won);
    }
    EXPECT_TRUE(game.restartReasons.empty());
}

TEST_F(RunnerPlays, TwoRunsOfATaskGiveTheSameReportBytes) {
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    // Two losses in a row come first: every play after a refused continue starts afresh.
    const std::string jobs = Job("no_way", 9, 2) + "," + Job("one_shot", 3, 2) + "," + Job("one_shot", 4, 1);
    const std::string first = autoplay::AutoplayJobRunner::ReportJson(Run(jobs));
    const std::string second = autoplay::AutoplayJobRunner::ReportJson(Run(jobs));
    EXPECT_EQ(first, second);
    // Every play was played to its end, so the comparison is over real outcomes.
    EXPECT_EQ(first.find("\"result\": \"Failed\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"result\": \"Won\""), std::string::npos);
    EXPECT_NE(first.find("\"result\": \"OutOfBubbles\""), std::string::npos);
}

}  // namespace
