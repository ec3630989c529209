// Plays every level of the funnel task (content/autoplay/funnel.json) as often as its jobs say,
// with the task's seeds, skills and powers, through the game's own level runner. The jobs are
// dealt to slices that run side by side as separate runner processes; their reports are merged
// back into funnel order and judged. The reports land in the build tree.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tests/balance/BalanceReport.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kMaxSlices = 8;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The last lines of a runner's log, for a failure message.
std::string Tail(const std::string& text, std::size_t lines = 30) {
    std::size_t cut = text.size();
    for (std::size_t n = 0; n <= lines && cut != std::string::npos && cut > 0; ++n) cut = text.rfind('\n', cut - 1);
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

// How long a level's play can last: its launcher bubbles, or for a timed level its seconds.
double LaunchLength(const Json& model) {
    const int bubbles = model.contains("HopperModel") ? model["HopperModel"].value("TotalEntityCount", 0) : 0;
    if (bubbles > 0) return bubbles;
    const double seconds = model.contains("TimeModel") ? model["TimeModel"].value("Time", 0.0) : 0.0;
    return seconds > 0.0 ? seconds : 1.0;
}

struct Slice {
    fs::path task;
    fs::path reportDir;
    fs::path log;
    std::vector<std::size_t> jobIndices;  // the slice's jobs as indices into the whole task
    pid_t pid = -1;
};

// Starts the runner on one slice, its output going to the slice's log; false when it cannot start.
bool Start(Slice& slice) {
    const std::string taskArgument = "autoplayTask=" + slice.task.string();
    const std::string titleData = std::string(QB_SOURCE_DIR) + "/content/server/title-data.json";
    std::vector<std::string> arguments = {QB_GAME_PATH, "--level-runner", "--headless", taskArgument,
                                          "--report", slice.reportDir.string(), "--title-data", titleData};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, slice.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int started = posix_spawn(&slice.pid, QB_GAME_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0;
}

// Waits for the runner; its exit code, or -1 when it did not exit normally.
int Wait(const Slice& slice) {
    int status = 0;
    if (waitpid(slice.pid, &status, 0) != slice.pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    const std::size_t sliceCount = std::min({cores, static_cast<std::size_t>(kMaxSlices), jobs.size()});

    // Bigger boards and longer launchers (or clocks) take longer to play: the jobs go, biggest
    // first, to the slice with the least work so far (work = board entities times launcher bubbles
    // or seconds, times plays), so the slices end at about the same time.
    std::vector<std::size_t> order(jobs.size());
    std::vector<double> cost(jobs.size(), 1.0);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        order[i] = i;
        for (const Json& model : models)
            if (model.value("Id", std::string()) == jobs[i].value("LevelId", std::string()) && model.contains("RackEntities"))
                cost[i] = static_cast<double>(model["RackEntities"].size()) * LaunchLength(model) *
                          std::max(1, jobs[i].value("TimesToPlay", 1));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
    std::vector<Slice> slices(sliceCount);
    std::vector<double> load(sliceCount, 0.0);
    for (std::size_t i : order) {
        const auto k = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        slices[k].jobIndices.push_back(i);
        load[k] += cost[i];
    }
    for (std::size_t k = 0; k < sliceCount; ++k) {
        Slice& slice = slices[k];
        const std::string name = "slice_" + std::to_string(k);
        slice.task = work / (name + ".json");
        slice.reportDir = work / name;
        slice.log = work / (name + ".log");
        Json sliceTask{{"LevelModels", Json::array()}, {"Jobs", Json::array()}};
        for (std::size_t index : slice.jobIndices) {
            const Json& job = jobs[index];
            sliceTask["Jobs"].push_back(job);
            for (const Json& model : models)
                if (model.value("Id", std::string()) == job.value("LevelId", std::string())) {
                    sliceTask["LevelModels"].push_back(model);
                    break;
                }
        }
        std::ofstream(slice.task, std::ios::binary) << sliceTask.dump(1);
    }
    for (Slice& slice : slices) ASSERT_TRUE(Start(slice)) << "could not start " << QB_GAME_PATH;

    Json merged{{"jobs", Json::array()}};
    std::vector<Json> byIndex(jobs.size());
    bool runnersOk = true;
    for (Slice& slice : slices) {
        // Exit code 1 with a report: some play did not end; the report names it and the verdicts
        // below fail on it. Any other code but 0 is a runner that could not do its work.
        const int code = Wait(slice);
        if (code != 0 && !(code == 1 && fs::exists(slice.reportDir / "autoplay_report.json"))) {
            runnersOk = false;
            ADD_FAILURE() << "the runner of " << slice.task << " exited with " << code << "; the end of its log "
                          << slice.log << ":\n" << Tail(ReadText(slice.log));
            continue;
        }
        const Json report = Json::parse(ReadText(slice.reportDir / "autoplay_report.json"), nullptr, false);
        if (!report.is_object() || !report.contains("jobs") || report["jobs"].size() != slice.jobIndices.size()) {
            runnersOk = false;
            ADD_FAILURE() << "the runner of " << slice.task << " wrote no report with one entry per job";
            continue;
        }
        for (std::size_t j = 0; j < slice.jobIndices.size(); ++j) byIndex[slice.jobIndices[j]] = report["jobs"][j];
    }
    ASSERT_TRUE(runnersOk);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const std::string level = jobs[i].value("LevelId", std::string());
        EXPECT_EQ(byIndex[i].value("level", std::string()), level) << "job " << i;
        EXPECT_EQ(byIndex[i].value("plays", 0), jobs[i].value("TimesToPlay", 0)) << level;
        merged["jobs"].push_back(byIndex[i]);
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
