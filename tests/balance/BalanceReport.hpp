#pragma once
// The funnel's balance as the simulated player measured it: the level runner's reports merged into
// one list of levels in play order, the checks the curve has to pass, and the JSON and Markdown
// reports written from them.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace balance {

// One level of the funnel: what its plays gave.
struct LevelBalance {
    std::string level;
    int gameMode = 0;
    int plays = 0;
    int wins = 0;
    int outOfBubbles = 0;
    int timeUp = 0;
    // Plays that did not end, and why (the runner's reason for each).
    int failed = 0;
    std::vector<std::string> failures;

    // Share of plays won in percent; 0 without plays.
    double WinRate() const;
};

// The mean win rate of a run of ten levels (the last block may be shorter).
struct BlockBalance {
    int first = 0;  // 1-based level numbers
    int last = 0;
    double meanWinRate = 0.0;
};

struct BalanceVerdict {
    std::string check;
    bool passed = false;
    std::string detail;
};

inline constexpr int kBlockSize = 10;
// How far the first block's mean has to lie above the last block's, in points.
inline constexpr double kMinimumFall = 25.0;
// How far a block's mean may lie above the block before it, in points.
inline constexpr double kMaximumRise = 10.0;
// How many levels of one block may be never won (and, apart, never lost) in a run. A level whose
// win rate lies one play from 0 % or 100 % falls onto the edge by chance in some runs; a block
// with more such levels than this says the block itself is off.
inline constexpr int kEdgeLevelsPerBlock = 1;

// The runner's report (its "jobs") as levels; the game mode of each level comes from the task's
// LevelModels when given. An unreadable report gives no levels and the reason in `error`.
std::vector<LevelBalance> ReadRunnerReport(const nlohmann::json& report, const nlohmann::json& levelModels,
                                           std::string& error);

std::vector<BlockBalance> Blocks(const std::vector<LevelBalance>& levels);

// Every check over the levels in funnel order: plays that did not end, more levels of a block never
// won or never lost than kEdgeLevelsPerBlock (every such level is named, within or past the
// tolerance), the fall from the first block to the last and the rise between neighbouring blocks.
std::vector<BalanceVerdict> Verdicts(const std::vector<LevelBalance>& levels);

nlohmann::ordered_json ReportJson(const std::vector<LevelBalance>& levels);
std::string ReportMarkdown(const std::vector<LevelBalance>& levels);

}  // namespace balance
