#pragma once
// Plays an autoplay task's jobs and writes what happened: per job the level, skill, difficulty,
// seed, power, plays, wins, losses by reason and win rate, and per play its result, stars, score,
// launched bubbles and power uses. The report holds nothing but these (no times or dates), so the
// same inputs give the same bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "level/autoplay/AutoplayConfiguration.hpp"
#include "level/autoplay/AutoplayPlayer.hpp"

namespace kq::qb::bubbleshooter::autoplay {

// What one play gave.
struct AutoplayPlayOutcome {
    AutoplayPlayEnd End = AutoplayPlayEnd::None;
    std::int32_t Stars = 0;
    std::int32_t Score = 0;
    AutoplayResult Result;
    // Why the play could not be played or did not end; empty when it ended.
    std::string Failure;
};

struct AutoplayJobReport {
    AutoplayLevelConfig Job;
    std::vector<AutoplayPlayOutcome> Plays;
    // Why the job was not played; empty when it was.
    std::string Failure;
};

// One play of a job: the job, its level, the bot's settings, and the play's index within the job.
struct AutoplayPlayRequest {
    const AutoplayLevelConfig& Job;
    const level::LevelModel& Level;
    const AutoplaySettings& Settings;
    const AutoplayGameModeSettings& ModeSettings;
    int PlayIndex = 0;
};
using PlayLevelFunction = std::function<AutoplayPlayOutcome(const AutoplayPlayRequest&)>;

class AutoplayJobRunner {
public:
    // progress receives the share of plays done, 0..1, after each play.
    AutoplayJobRunner(const AutoplayConfiguration& configuration, PlayLevelFunction playLevel,
                      std::function<void(float)> progress = {});

    // Plays every job its number of times; a job without a level or bot settings fails with its
    // reason and the others go on.
    std::vector<AutoplayJobReport> Run(const std::vector<AutoplayLevelConfig>& jobs,
                                       BubbleShooterStandaloneManager& manager);

    // The JSON report of the jobs (two-space indented, members in a fixed order).
    static std::string ReportJson(const std::vector<AutoplayJobReport>& reports);
    // The summary table: one line per job with its plays, wins and win rate.
    static std::string SummaryTable(const std::vector<AutoplayJobReport>& reports);
    // The progress text of a share 0..1 (clamped): "{0:F1}%" of the percentage.
    static std::string ProgressText(float share);

private:
    const AutoplayConfiguration& configuration_;
    PlayLevelFunction playLevel_;
    std::function<void(float)> progress_;
};

}  // namespace kq::qb::bubbleshooter::autoplay
