// The level runner's plays in real level scenes over the packed fixture content: the simulated
// player wins a level one shot clears and loses one it cannot clear, and two runs of the same task
// give the same report bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/AutoplayLevels.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
using e2e::Job;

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
      "RackEntities": [)" + e2e::Bubble(1, 1, 0) + "," + e2e::Bubble(1, 2, 0) + "," + e2e::Bubble(1, 3, 0) + "]}";
}

class RunnerPlays : public ::testing::Test {
protected:
    // Plays the task's jobs in the test's game process; the report.
    std::vector<autoplay::AutoplayJobReport> Run(const std::string& jobs) {
        return e2e::PlayTask(game, configuration, {e2e::OneShotLevel(), e2e::NoWayLevel(), SwapLevel()}, jobs);
    }

    e2e::GameProcess game;
    autoplay::AutoplayConfiguration configuration = e2e::BotConfiguration();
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

TEST_F(RunnerPlays, EveryPlaySeedShootsEvenWhenTheChosenAimIsShallow) {
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    // The seeds change the bot's draw among equal shots; some draws aim so flat that a finger put down
    // at the bot's usual reach would start off the narrow fixture screen and never be taken.
    std::string jobs;
    for (int seed = 1; seed <= 6; ++seed) jobs += (jobs.empty() ? "" : ",") + Job("one_shot", seed, 1);
    const auto reports = Run(jobs);
    ASSERT_EQ(reports.size(), 6u);
    for (const auto& report : reports) {
        SCOPED_TRACE(report.Job.Seed);
        ASSERT_EQ(report.Plays.size(), 1u);
        EXPECT_EQ(report.Plays[0].Failure, "");
        EXPECT_EQ(report.Plays[0].End, autoplay::AutoplayPlayEnd::Won);
    }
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
