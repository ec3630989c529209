// Plays every level of the funnel task (content/autoplay/funnel.json) as often as its jobs say,
// with the task's seeds, skills and powers, through the game's own level runner, its plays spread
// over the runner's worker processes. The report must be the recorded one, byte for byte; it is
// judged, and the verdicts land in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tests/balance/BalanceReport.hpp"
#include "tests/balance/RunnerProcess.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using balance::ReadText;

// The sanitizer build takes about a gigabyte per process: at most this many workers.
constexpr int kMaxWorkers = 8;

// The last lines of a runner's log, for a failure message.
std::string Tail(const std::string& text, std::size_t lines = 30) {
    std::size_t cut = text.size();
    for (std::size_t n = 0; n <= lines && cut != std::string::npos && cut > 0; ++n) cut = text.rfind('\n', cut - 1);
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

TEST(FunnelBalanceTest, EveryLevelIsWonAndLostAndTheWinRateFallsOverTheFunnel) {
    const fs::path taskPath = fs::path(QB_SOURCE_DIR) / "content" / "autoplay" / "funnel.json";
    const Json task = Json::parse(ReadText(taskPath), nullptr, false);
    ASSERT_TRUE(task.is_object() && task.contains("Jobs") && task["Jobs"].is_array() && !task["Jobs"].empty())
        << taskPath << " holds no jobs";
    const Json& jobs = task["Jobs"];
    const Json& models = task["LevelModels"];

    const fs::path work = fs::path(QB_BINARY_DIR) / "balance";
    fs::remove_all(work);
    fs::create_directories(work);
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());

    balance::RunnerProcess run;
    run.task = taskPath;
    run.reportDir = work / "funnel";
    run.log = work / "funnel.log";
    run.jobs = static_cast<int>(std::min(cores, static_cast<std::size_t>(kMaxWorkers)));
    ASSERT_TRUE(run.Start()) << "could not start " << QB_GAME_PATH;
    const int code = run.Wait();
    // Exit code 1 with a report: some play did not end; the report names it and the verdicts below
    // fail on it. Any other code but 0 is a runner that could not do its work.
    ASSERT_TRUE(code == 0 || (code == 1 && fs::exists(run.reportDir / "autoplay_report.json")))
        << "the runner exited with " << code << "; the end of its log " << run.log << ":\n"
        << Tail(ReadText(run.log));
    const std::string reportText = ReadText(run.reportDir / "autoplay_report.json");
    // Every play as the recorded run played it: spreading the plays over workers, or making the
    // board and the simulated player cheaper, changes no result.
    EXPECT_EQ(reportText, ReadText(fs::path(QB_SOURCE_DIR) / "tests" / "fixtures" / "autoplay" / "funnel_report.json"))
        << "the funnel's report differs from the recorded one";
    const Json merged = Json::parse(reportText, nullptr, false);
    ASSERT_TRUE(merged.is_object() && merged.contains("jobs") && merged["jobs"].size() == jobs.size())
        << "the runner wrote no report with one entry per job";
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::string level = jobs[i].value("LevelId", std::string());
        EXPECT_EQ(merged["jobs"][i].value("level", std::string()), level) << "job " << i;
        EXPECT_EQ(merged["jobs"][i].value("plays", 0), jobs[i].value("TimesToPlay", 0)) << level;
    }

    std::string error;
    const std::vector<balance::LevelBalance> levels = balance::ReadRunnerReport(merged, models, error);
    ASSERT_TRUE(error.empty()) << error;
    const fs::path jsonPath = fs::path(QB_BINARY_DIR) / "balance_report.json";
    const fs::path markdownPath = fs::path(QB_BINARY_DIR) / "balance_report.md";
    const std::string markdown = balance::ReportMarkdown(levels);
    std::ofstream(jsonPath, std::ios::binary) << balance::ReportJson(levels).dump(2) << "\n";
    std::ofstream(markdownPath, std::ios::binary) << markdown;
    std::cout << markdown << "\nbalance report: " << jsonPath.string() << "\nbalance report: " << markdownPath.string()
              << "\n";

    for (const balance::BalanceVerdict& verdict : balance::Verdicts(levels))
        EXPECT_TRUE(verdict.passed) << verdict.check << ": " << verdict.detail;
}

}  // namespace
