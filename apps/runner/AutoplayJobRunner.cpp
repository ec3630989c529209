/*
 * Plays a list of autoplay jobs and turns the outcomes into a JSON report or a text table. Run
 * looks up each job's level and settings, then calls the supplied play function once per requested
 * play and collects what it returns. A job that cannot be set up still gets a report, with a
 * failure text and no plays. The formatting functions work from the finished reports alone.
 */
#include "apps/runner/AutoplayJobRunner.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/text/EnumName.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter::autoplay {

namespace {

using Json = nlohmann::ordered_json;

int Wins(const AutoplayJobReport& report) {
    return static_cast<int>(std::count_if(report.Plays.begin(), report.Plays.end(),
                                          [](const AutoplayPlayOutcome& p) { return p.End == AutoplayPlayEnd::Won; }));
}

double WinRate(const AutoplayJobReport& report) {
    // A job without plays has a rate of 0, which avoids dividing by zero.
    return report.Plays.empty() ? 0.0 : static_cast<double>(Wins(report)) / static_cast<double>(report.Plays.size());
}

// The play's result as the report names it.
std::string ResultName(const AutoplayPlayOutcome& play) {
    // A failure text takes priority over the recorded end.
    if (!play.Failure.empty()) return "Failed";
    return std::string(lib::EnumText(play.End));
}

}  // namespace

AutoplayJobRunner::AutoplayJobRunner(const AutoplayConfiguration& configuration, PlayLevelFunction playLevel,
                                     std::function<void(float)> progress)
    : configuration_(configuration), playLevel_(std::move(playLevel)), progress_(std::move(progress)) {}

std::vector<AutoplayJobReport> AutoplayJobRunner::Run(const std::vector<AutoplayLevelConfig>& jobs,
                                                      BubbleShooterStandaloneManager& manager) {
    // Negative counts are taken as 0, here and for failed jobs, so done ends exactly at total.
    int total = 0;
    for (const AutoplayLevelConfig& job : jobs) total += std::max(job.TimesToPlay, 0);
    int done = 0;
    std::vector<AutoplayJobReport> reports;
    for (const AutoplayLevelConfig& job : jobs) {
        // This reference is valid only until the next emplace_back, which may move the reports, so
        // it must not be kept beyond this pass.
        AutoplayJobReport& report = reports.emplace_back(AutoplayJobReport{job, {}, {}});
        const auto model = manager.LevelModelOf(job);
        const AutoplaySettings* settings = configuration_.Get(job.AutoplaySkillLevel);
        // The model is tested before it is read. The checks below follow the same order, so an
        // unknown level is reported as such and not as absent mode settings.
        const AutoplayGameModeSettings* mode =
            model ? configuration_.Get(model->GameModeModel.GameModeType) : nullptr;
        if (!model) {
            report.Failure = "The task has no level with the id " + job.LevelId + ".";
        } else if (settings == nullptr) {
            report.Failure = "The autoplay configuration has no skill settings at all: the job cannot be played.";
        } else if (mode == nullptr) {
            report.Failure = "The autoplay configuration has no game-mode settings at all: the job cannot be played.";
        }
        if (!report.Failure.empty()) {
            engine::Log::Error("Autoplay job " + job.LevelId + " failed: " + report.Failure);
            // A failed job counts as done in full: with jobs of 3 and 2 plays, a failing first job
            // moves progress to 3/5. The total is tested because it is 0 when no job asks for a
            // play.
            done += std::max(job.TimesToPlay, 0);
            if (progress_ && total > 0) progress_(static_cast<float>(done) / static_cast<float>(total));
            continue;
        }
        manager.SetCurrentLevelModel(model);
        for (int play = 0; play < job.TimesToPlay; ++play) {
            report.Plays.push_back(playLevel_(AutoplayPlayRequest{job, *model, *settings, *mode, play}));
            ++done;
            // No test for zero is needed, since total is at least 1 once a play has run.
            if (progress_) progress_(static_cast<float>(done) / static_cast<float>(total));
        }
    }
    return reports;
}

std::string AutoplayJobRunner::ReportJson(const std::vector<AutoplayJobReport>& reports) {
    Json jobs = Json::array();
    for (const AutoplayJobReport& report : reports) {
        const AutoplayLevelConfig& job = report.Job;
        // The ordered JSON type keeps keys in the order they are assigned, so moving these lines
        // changes the layout of the report.
        Json entry;
        entry["level"] = job.LevelId;
        entry["skill"] = std::string(lib::EnumText(job.AutoplaySkillLevel));
        entry["difficulty"] = std::string(lib::EnumText(job.LevelDifficulty));
        entry["seed"] = job.Seed;
        entry["power"] = {{"type", static_cast<int>(job.GrulkPowerType)},
                          {"color", static_cast<int>(job.GrulkPowerColor)},
                          {"bubblesToCharge", job.GrulkPowerBubblesToCharge}};
        if (!report.Failure.empty()) entry["failure"] = report.Failure;
        entry["plays"] = report.Plays.size();
        entry["wins"] = Wins(report);
        Json losses = Json::object();
        // Starting at 0 makes all three reasons appear even when unused. The increment below reads
        // the old value as an int and would throw on a key not listed here, so a new kind of loss
        // has to be added.
        for (const char* reason : {"OutOfBubbles", "TimeUp", "Failed"}) losses[reason] = 0;
        Json plays = Json::array();
        for (const AutoplayPlayOutcome& play : report.Plays) {
            const std::string result = ResultName(play);
            // A play that ended with None is counted under Failed, although its own entry still
            // says None.
            if (result != "Won") losses[result == "None" ? "Failed" : result] = losses[result == "None" ? "Failed" : result].get<int>() + 1;
            Json p;
            p["result"] = result;
            if (!play.Failure.empty()) p["failure"] = play.Failure;
            p["stars"] = play.Stars;
            p["score"] = play.Score;
            p["UsedBubbles"] = play.Result.UsedBubbles;
            p["GrulkPowerDischarges"] = play.Result.GrulkPowerDischarges;
            plays.push_back(std::move(p));
        }
        entry["losses"] = std::move(losses);
        // Written as text with three decimals: 2 wins in 3 plays give "0.667".
        entry["winRate"] = lib::Format("{0:F3}", WinRate(report));
        entry["results"] = std::move(plays);
        jobs.push_back(std::move(entry));
    }
    Json root;
    root["jobs"] = std::move(jobs);
    return root.dump(2) + "\n";
}

std::string AutoplayJobRunner::SummaryTable(const std::vector<AutoplayJobReport>& reports) {
    // The rows below repeat these column widths, so both formats have to change together.
    std::string table = lib::Format("{0,-24} {1,-7} {2,-7} {3,5} {4,5} {5,8}\n", "level", "skill", "diff", "plays", "wins", "win rate");
    for (const AutoplayJobReport& report : reports) {
        // A failed job shows the word failed, which sets it apart from a job that was played and
        // never won, shown as 0.0%.
        const std::string rate = report.Failure.empty() ? lib::Format("{0:F1}%", WinRate(report) * 100.0) : "failed";
        table += lib::Format("{0,-24} {1,-7} {2,-7} {3,5} {4,5} {5,8}\n", report.Job.LevelId,
                             std::string(lib::EnumText(report.Job.AutoplaySkillLevel)),
                             std::string(lib::EnumText(report.Job.LevelDifficulty)),
                             static_cast<int>(report.Plays.size()), Wins(report), rate);
    }
    return table;
}

std::string AutoplayJobRunner::ProgressText(float share) {
    // Shares outside 0 to 1 are clamped first: 0.375 gives 37.5% and 1.2 gives 100.0%.
    return lib::Format("{0:F1}%", std::clamp(share, 0.0f, 1.0f) * 100.0f);
}

}  // namespace kq::qb::bubbleshooter::autoplay
