// The judgement of a measured funnel: which curves pass and which fail, and how the runner's
// report is read.
#include <gtest/gtest.h>

#include "tests/balance/BalanceReport.hpp"

namespace {

using balance::LevelBalance;

// Forty levels of ten plays each; block b's levels win `wins[b]` times, or alternate between
// two counts written as a pair.
std::vector<LevelBalance> Funnel(const std::vector<std::pair<int, int>>& wins) {
    // The number of levels follows from the number of pairs; four pairs give the forty. The pair
    // {9, 8} gives five levels at 90 % and five at 80 %, a block mean of 85.
    std::vector<LevelBalance> levels;
    for (std::size_t b = 0; b < wins.size(); ++b)
        for (int i = 0; i < balance::kBlockSize; ++i) {
            LevelBalance& level = levels.emplace_back();
            // The size is taken after the level was added, so the names start at level_1 and match
            // the level numbers in the verdicts.
            level.level = "level_" + std::to_string(levels.size());
            level.plays = 10;
            level.wins = i % 2 == 0 ? wins[b].first : wins[b].second;
            // Lost plays all count as out of bubbles, so the ends add up to plays and failed stays
            // 0.
            level.outOfBubbles = level.plays - level.wins;
        }
    return levels;
}

// The verdicts that failed, each as "check: detail".
std::vector<std::string> Failures(const std::vector<LevelBalance>& levels) {
    // Keeps the order in which Verdicts gives its checks; the tests below compare by index.
    std::vector<std::string> failed;
    for (const auto& verdict : balance::Verdicts(levels))
        if (!verdict.passed) failed.push_back(verdict.check + ": " + verdict.detail);
    return failed;
}

// One curve and the verdicts it should fail. The texts are matched as parts of "check: detail", so
// they can aim at either half.
struct CurveCase {
    const char* name;
    std::vector<std::pair<int, int>> wins;  // per block of ten
    // A text each failed verdict holds, in order; empty when the curve passes.
    std::vector<std::string> failures;
};

// Wins stay between 3 and 9 of 10, so no level is on the edge and only the fall and the rise are
// judged. The rates are whole percents, so the means at the limits are exact: {6, 6} to {3, 4}
// falls from 60 to 35, just the 25 points needed, and {8, 8} to {9, 9} rises just the 10 allowed.
// The last curve rises three times but fails only two verdicts, since the rises share one.
TEST(BalanceReportTest, JudgesTheCurveOfTheFunnel) {
    const std::vector<CurveCase> cases = {
        {"falls steadily", {{9, 8}, {7, 6}, {5, 5}, {4, 3}}, {}},
        {"falls exactly the minimum", {{6, 6}, {5, 5}, {4, 4}, {3, 4}}, {}},
        {"rises exactly the allowed amount", {{8, 8}, {9, 9}, {5, 5}, {4, 4}}, {}},
        {"falls too little", {{6, 6}, {5, 5}, {4, 5}, {4, 4}}, {"first block at least 25.0 points above the last"}},
        {"a middle block rises too far", {{8, 8}, {6, 6}, {8, 7}, {3, 3}}, {"levels 21-30 15.0 points above"}},
        {"rises instead of falling",
         {{3, 3}, {5, 5}, {7, 7}, {9, 9}},
         {"levels 1-10 30.0%, levels 31-40 90.0%: -60.0 points", "levels 31-40 20.0 points above"}},
    };
    for (const CurveCase& c : cases) {
        const std::vector<std::string> failed = Failures(Funnel(c.wins));
        // The counts have to match before the loop uses one index for both lists. An empty list
        // has no front to print, hence the choice in the message.
        ASSERT_EQ(failed.size(), c.failures.size()) << c.name << ": " << (failed.empty() ? "" : failed.front());
        for (std::size_t i = 0; i < failed.size(); ++i)
            EXPECT_NE(failed[i].find(c.failures[i]), std::string::npos) << c.name << ": " << failed[i];
    }
}

TEST(BalanceReportTest, NamesLevelsNeverWonNeverLostOrNotEnded) {
    // The changes leave the curve itself passing: the block means become 67, 65, 50 and 35.75, a
    // fall of 31.25 points without a rise. Only the three checks on single levels can fail.
    auto levels = Funnel({{9, 8}, {7, 6}, {5, 5}, {4, 3}});
    levels[4].wins = 0;                  // level_5
    levels[6].wins = 0;                  // level_7: a second never-won level in the first block
    levels[13].wins = 0;                 // level_14: alone in its block
    levels[16].wins = levels[16].plays;  // level_17
    levels[18].wins = levels[18].plays;  // level_19: a second never-lost level in the second block
    // Two failures with one reason: the verdict prints the count and the first reason. Taking the
    // two plays off leaves 3 wins in 8, so the level is on neither edge.
    levels[37].failed = 2;               // level_38
    levels[37].plays -= 2;
    levels[37].failures = {"The play did not end within 200000 frames."};
    const std::vector<std::string> failed = Failures(levels);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0], "every play ended: did not end: level_38 (2x: The play did not end within 200000 frames.)");
    // level_14 is within the tolerance of its own block, but once listed, the detail names it
    // along with the two that fail the check.
    EXPECT_EQ(failed[1], "at most 1 level of each block never won: never won: levels 1-10: level_5, level_7, "
                         "levels 11-20: level_14");
    EXPECT_EQ(failed[2], "at most 1 level of each block never lost: never lost: levels 11-20: level_17, level_19");
    EXPECT_FALSE(balance::ReportJson(levels)["passed"].get<bool>());
    // The same funnel without the changes passes, so the failure above comes from them alone.
    EXPECT_TRUE(balance::ReportJson(Funnel({{9, 8}, {7, 6}, {5, 5}, {4, 3}}))["passed"].get<bool>());
}

// Two levels are never lost in the whole funnel, yet the check passes because the tolerance counts
// per block. The means become 86, 68, 50 and 32, so the curve passes as well.
TEST(BalanceReportTest, OneLevelOfABlockOnTheEdgeIsWithinTheToleranceAndStillNamed) {
    auto levels = Funnel({{9, 8}, {7, 6}, {5, 5}, {4, 3}});
    levels[2].wins = levels[2].plays;  // level_3: never lost, alone in the first block
    levels[12].wins = levels[12].plays;  // level_13: never lost, alone in the second block
    levels[35].wins = 0;               // level_36: never won, alone in the last block
    EXPECT_TRUE(Failures(levels).empty());
    std::vector<std::string> edges;
    // rfind from position 0 finds the text only at the very start, which picks the two edge checks
    // out of the five verdicts.
    for (const auto& verdict : balance::Verdicts(levels))
        if (verdict.check.rfind("at most 1 level of each block", 0) == 0) edges.push_back(verdict.check + ": " + verdict.detail);
    EXPECT_EQ(edges, (std::vector<std::string>{
                         "at most 1 level of each block never won: never won: levels 31-40: level_36",
                         "at most 1 level of each block never lost: never lost: levels 1-10: level_3, levels 11-20: level_13"}));
}

TEST(BalanceReportTest, ReadsTheRunnersReportWithEveryKindOfEnd) {
    // The first job ends once in each of the four ways; the second fails as a whole and has no
    // plays.
    const auto report = nlohmann::json::parse(R"({"jobs": [
        {"level": "level_001", "plays": 4, "wins": 1, "results": [
            {"result": "Won"}, {"result": "OutOfBubbles"}, {"result": "TimeUp"},
            {"result": "Failed", "failure": "The play did not end within 200000 frames."}]},
        {"level": "level_002", "failure": "The task has no level with the id level_002.", "plays": 0, "results": []}]})");
    // level_002 has no model here, which must not keep it out of the list.
    const auto models = nlohmann::json::parse(R"([{"Id": "level_001", "GameModeModel": {"GameModeType": 3}}])");
    std::string error;
    const auto levels = balance::ReadRunnerReport(report, models, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, "level_001");
    EXPECT_EQ(levels[0].gameMode, 3);
    EXPECT_EQ((std::vector<int>{levels[0].plays, levels[0].wins, levels[0].outOfBubbles, levels[0].timeUp, levels[0].failed}),
              (std::vector<int>{4, 1, 1, 1, 1}));
    // One win in four plays: the play that did not end counts in the divisor.
    EXPECT_DOUBLE_EQ(levels[0].WinRate(), 25.0);
    EXPECT_EQ(levels[0].failures, std::vector<std::string>{"The play did not end within 200000 frames."});
    // The failure of the job itself counts once, though no play was made.
    EXPECT_EQ(levels[1].failed, 1);
    EXPECT_EQ(levels[1].plays, 0);

    // A report without "jobs" gives no levels and a reason. error was still empty up to this call,
    // as asserted above, so the text can only come from here.
    EXPECT_TRUE(balance::ReadRunnerReport(nlohmann::json::parse(R"({"levels": []})"), models, error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(BalanceReportTest, MarkdownShowsEachLevelBlockAndVerdict) {
    auto levels = Funnel({{9, 8}, {7, 6}, {5, 5}, {4, 3}});
    levels[0].gameMode = 3;
    // Ten wins in ten plays put level_1 on the never lost edge, alone in its block, so the verdict
    // passes and still names it. outOfBubbles goes to 0 with it because the table row prints that
    // count.
    levels[0].wins = 10;
    levels[0].outOfBubbles = 0;
    const std::string markdown = balance::ReportMarkdown(levels);
    EXPECT_NE(markdown.find("| level_1 | EscortMode | 10 | 10 | 100.0% | 0 | 0 | 0 |"), std::string::npos) << markdown;
    // Five levels at 40 % and five at 30 % give the 35.0.
    EXPECT_NE(markdown.find("| 31-40 | 35.0% |"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("- PASS at most 1 level of each block never lost: never lost: levels 1-10: level_1"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("- PASS no block more than 10.0 points above the block before"), std::string::npos) << markdown;
}

}  // namespace
