// The level runner's report of the smoke task, played by the game itself in one process and spread
// over worker processes: both are byte for byte the report recorded in tests/fixtures/autoplay, so
// neither the workers nor a faster board or planner changes a single play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/balance/RunnerProcess.hpp"

namespace {

namespace fs = std::filesystem;
using balance::ReadText;

TEST(RunnerReport, TheSmokeTaskGivesTheRecordedReportOnOneWorkerAndOnSeveral) {
    const fs::path source(QB_SOURCE_DIR);
    const fs::path task = source / "content" / "autoplay" / "smoke.json";
    const std::string recorded = ReadText(source / "tests" / "fixtures" / "autoplay" / "smoke_report.json");
    ASSERT_FALSE(recorded.empty());
    const fs::path work = fs::path(QB_BINARY_DIR) / "runner_report";
    fs::remove_all(work);
    fs::create_directories(work);

    // Three workers do not divide the smoke task's eight plays evenly: the deal is tested too.
    const int jobCounts[] = {1, 3};
    std::vector<balance::RunnerProcess> runs;
    for (const int jobs : jobCounts) {
        balance::RunnerProcess& run = runs.emplace_back();
        run.task = task;
        run.jobs = jobs;
        run.reportDir = work / ("jobs_" + std::to_string(jobs));
        run.log = work / ("jobs_" + std::to_string(jobs) + ".log");
        ASSERT_TRUE(run.Start()) << "could not start " << QB_GAME_PATH;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("--jobs " + std::to_string(jobCounts[i]));
        ASSERT_EQ(runs[i].Wait(), 0) << ReadText(runs[i].log);
        EXPECT_EQ(ReadText(runs[i].reportDir / "autoplay_report.json"), recorded);
        const std::string printed = ReadText(runs[i].log);
        EXPECT_NE(printed.find("100.0%\n"), std::string::npos) << "the progress reaches its end";
        EXPECT_NE(printed.find("level_006                Normal  Medium      2     1    50.0%"), std::string::npos)
            << printed;
    }
}

}  // namespace
