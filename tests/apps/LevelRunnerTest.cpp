// The headless level runner's command line, jobs and report: missing files give the runner's own
// messages and nothing to play, an empty bot configuration fails the job in the report, and the
// same plays give the same report bytes. Bad numbers, special files, folders that are files and
// report folders that cannot be written are refused with their reasons, and the exit code says
// whether every play ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/AutoplayJobRunner.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "apps/runner/LevelRunner.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace autoplay = bs::autoplay;
using bs::BubbleShooterStandaloneManager;

// The three jobs ask for 2, 1 and 3 plays, six in all, and the progress texts checked below are
// sixths of that. The second job names an id that LevelModels does not hold, so it fails while its
// neighbours are played.
constexpr const char* kTask = R"({
  "LevelModels": [{"Id": "smoke_a", "Name": "A"}, {"Id": "smoke_b", "Name": "B"}],
  "Jobs": [
    {"LevelId": "smoke_a", "AutoplaySkillLevel": 1, "LevelDifficulty": 1, "Seed": 5, "TimesToPlay": 2},
    {"LevelId": "missing", "AutoplaySkillLevel": 1, "LevelDifficulty": 0, "Seed": 1, "TimesToPlay": 1},
    {"LevelId": "smoke_b", "AutoplaySkillLevel": 2, "LevelDifficulty": 2, "Seed": 9, "TimesToPlay": 3}
  ]})";

class Runner : public ::testing::Test {
protected:
    // The data path is set before the preferences open, because they open inside that folder. One
    // Normal skill entry and one default game-mode entry keep both lists non-empty. That is enough
    // for the skill level 2 job in kTask to be played too, although no entry matches it.
    Runner() {
        engine::Application::SetPersistentDataPath(folder.Path() + "/data");
        prefs::PlayerPrefs::OpenInPersistentDataFolder();
        configuration.settings.push_back({});
        configuration.settings.back().autoplaySkillLevel = autoplay::AutoplaySkillLevel::Normal;
        configuration.gameModeSettings.push_back({});
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to the code under test. A second call with the same name replaces
    // the file.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder.Path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // A play whose outcome follows from its inputs alone, as a seeded headless play does.
    static autoplay::AutoplayPlayOutcome Play(const autoplay::AutoplayPlayRequest& r) {
        autoplay::AutoplayPlayOutcome outcome;
        // Since 31 and 7 both leave 1 when divided by 3, this equals (Seed + PlayIndex) % 3 for
        // the seeds used here. Seed 9 draws 0, 1 and 2 over its three plays, so that job has one
        // win, one run out of bubbles and one time-up.
        const int draw = (r.Job.Seed * 31 + r.PlayIndex * 7) % 3;
        outcome.End = draw == 0 ? autoplay::AutoplayPlayEnd::Won
                                : (draw == 1 ? autoplay::AutoplayPlayEnd::OutOfBubbles : autoplay::AutoplayPlayEnd::TimeUp);
        // Seed 5 scores 500 and then 501, so plays of one job can be told apart in the report.
        outcome.Score = r.Job.Seed * 100 + r.PlayIndex;
        outcome.Stars = draw == 0 ? 1 : 0;
        // The first number is reported as UsedBubbles and the second as GrulkPowerDischarges. Play
        // 1 gives 11 and 1, which the report test looks up by name.
        outcome.Result = {10 + r.PlayIndex, r.PlayIndex % 2};
        return outcome;
    }

    testing_support::TempFolder folder;
    autoplay::AutoplayConfiguration configuration;
};

// In the first two rows one of the two files exists, so exactly one problem is expected and it
// must name the other file. The last row passes no arguments and has no problem text, but still
// has to end with nothing to play.
TEST_F(Runner, MissingFilesGiveTheRunnersMessagesAndNothingToPlay) {
    engine::CaptureLogSink log;
    const std::string existingLevel = Write("level.json", R"({"Id": "lvl_1", "Name": "One"})");
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{"levelFilePath=/nowhere/level.json", "levelStartSettingsFile=" + Write("s.json", R"({"LevelDifficulty": 2, "Seed": 4})")},
         "Level data file does not exist at /nowhere/level.json!"},
        {{"levelFilePath=" + existingLevel, "levelStartSettingsFile=/nowhere/settings.json"},
         "The start-settings file /nowhere/settings.json does not exist."},
        {{"autoplayTask=/nowhere/task.json"}, "The autoplay task file /nowhere/task.json does not exist."},
        {{}, ""},
    };
    for (const auto& c : cases) {
        BubbleShooterStandaloneManager manager;
        manager.ReadArguments(c.arguments);
        std::string error;
        EXPECT_TRUE(manager.Jobs(autoplay::AutoplaySkillLevel::Normal, 1, error).empty());
        // The error carries the general text and, further down, the specific problem too, so a
        // caller that prints just this string still shows the cause.
        EXPECT_NE(error.find("Nothing to play"), std::string::npos) << error;
        if (!c.problem.empty()) {
            // This has to be an ASSERT, because the next line indexes the list and an empty one
            // would be read out of bounds.
            ASSERT_EQ(manager.Problems().size(), 1u);
            EXPECT_EQ(manager.Problems()[0], c.problem);
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
    // The sink lives outside the loop, so the message logged by the first row is still held here.
    EXPECT_TRUE(log.Contains("Level data file does not exist at /nowhere/level.json!", engine::LogLevel::Error));
}

TEST_F(Runner, ALevelFileWithStartSettingsIsOneJobAndIsRemembered) {
    const std::string level = Write("level.json", R"({"Id": "lvl_1", "Name": "One"})");
    BubbleShooterStandaloneManager manager;
    // The bare --headless switch is passed along with the name=value arguments and must neither
    // add a job nor stop the level file from being found.
    manager.ReadArguments({"--headless", "levelFilePath=" + level,
                           "levelStartSettingsFile=" + Write("s.json", R"({"LevelDifficulty": 2, "Seed": 4})")});
    std::string error;
    // The skill and the number of plays come from this call, since the start settings hold
    // neither. The difficulty and the seed come from the settings file, where 2 reads as Hard.
    const auto jobs = manager.Jobs(autoplay::AutoplaySkillLevel::Expert, 3, error);
    ASSERT_EQ(jobs.size(), 1u) << error;
    EXPECT_EQ(jobs[0].LevelId, "lvl_1");
    EXPECT_EQ(jobs[0].AutoplaySkillLevel, autoplay::AutoplaySkillLevel::Expert);
    EXPECT_EQ(jobs[0].LevelDifficulty, kq::qb::level::LevelDifficulty::Hard);
    EXPECT_EQ(jobs[0].Seed, 4);
    EXPECT_EQ(jobs[0].TimesToPlay, 3);
    // The path is stored under this key in the preferences the fixture opened, so a later start
    // can find the last level file again.
    EXPECT_EQ(prefs::PlayerPrefs::GetString("lastLevelFilePath"), level);
    EXPECT_EQ(manager.CurrentLevel(), 0);
    EXPECT_TRUE(manager.GetLevelModifiers({}).empty());
}

TEST_F(Runner, ATaskRunsEveryJobAndTheSameInputsGiveTheSameReport) {
    const std::string task = Write("task.json", kTask);
    std::vector<std::string> reports;
    // Each pass builds its own manager and runner, so equal reports cannot come from state carried
    // over from the first pass.
    for (int run = 0; run < 2; ++run) {
        BubbleShooterStandaloneManager manager;
        manager.ReadArguments({"autoplayTask=" + task});
        // The model is already set after reading the arguments, before any job has been run.
        ASSERT_EQ(manager.CurrentLevelModel()->Id, "smoke_a") << "the task's first level";
        std::string error;
        // Casual and 1 are fallbacks for jobs that state no values of their own. The task states
        // both, so the first job is reported below as Normal with 2 plays.
        const auto jobs = manager.Jobs(autoplay::AutoplaySkillLevel::Casual, 1, error);
        ASSERT_EQ(jobs.size(), 3u);
        std::vector<std::string> progress;
        std::vector<std::string> played;
        autoplay::AutoplayJobRunner runner(
            configuration,
            [&](const autoplay::AutoplayPlayRequest& r) {
                // The entry joins the level in the request with the level the manager holds at
                // that moment. The runner has to switch the manager to the job's level before it
                // calls the play function, or the two halves would differ.
                played.push_back(r.Level.Id + "#" + std::to_string(r.PlayIndex) + " " + manager.CurrentLevelModel()->Id);
                return Play(r);
            },
            [&](float share) { progress.push_back(autoplay::AutoplayJobRunner::ProgressText(share)); });
        const auto results = runner.Run(jobs, manager);
        // Plays run in job order and then by play index. The job with the missing level does not
        // reach the play function, so there are five entries and not six.
        EXPECT_EQ(played, (std::vector<std::string>{"smoke_a#0 smoke_a", "smoke_a#1 smoke_a", "smoke_b#0 smoke_b",
                                                    "smoke_b#1 smoke_b", "smoke_b#2 smoke_b"}));
        // Progress counts planned plays, including the one of the job that failed. After smoke_a's
        // two plays the share is 2/6, the missing job moves it to 3/6, or 50.0%, and smoke_b
        // brings it to 6/6.
        EXPECT_EQ(progress, (std::vector<std::string>{"16.7%", "33.3%", "50.0%", "66.7%", "83.3%", "100.0%"}));
        ASSERT_EQ(results.size(), 3u);
        // A failed job keeps its place in the results, so an index into the jobs is also the index
        // of its report.
        EXPECT_EQ(results[1].Failure, "The task has no level with the id missing.");
        reports.push_back(autoplay::AutoplayJobRunner::ReportJson(results));
    }
    // Whole strings are compared before parsing, so a change in key order or number format fails
    // here even when the parsed values agree.
    EXPECT_EQ(reports[0], reports[1]);
    const auto json = nlohmann::json::parse(reports[0]);
    const auto& first = json["jobs"][0];
    EXPECT_EQ(first["level"], "smoke_a");
    EXPECT_EQ(first["skill"], "Normal");
    EXPECT_EQ(first["difficulty"], "Medium");
    EXPECT_EQ(first["plays"], 2);
    // Seed 5: play 0 draws 155 % 3 = 2 (time up), play 1 draws 162 % 3 = 0 (won).
    EXPECT_EQ(first["wins"], 1);
    EXPECT_EQ(first["losses"]["TimeUp"], 1);
    // The rate is a string with three decimals and not a JSON number: 1 win in 2 plays gives
    // "0.500".
    EXPECT_EQ(first["winRate"], "0.500");
    EXPECT_EQ(first["results"][1]["UsedBubbles"], 11);
    EXPECT_EQ(first["results"][1]["GrulkPowerDischarges"], 1);
}

// Each row empties one of the two lists and leaves the other filled, so the failure text shows
// which list was missed.
TEST_F(Runner, AnEmptyBotConfigurationFailsTheJobWithItsReasonInsteadOfCrashing) {
    const std::string task = Write("task.json", kTask);
    const struct {
        bool emptySkills;
        bool emptyModes;
        std::string failure;
    } cases[] = {
        {true, false, "The autoplay configuration has no skill settings at all: the job cannot be played."},
        {false, true, "The autoplay configuration has no game-mode settings at all: the job cannot be played."},
    };
    for (const auto& c : cases) {
        engine::CaptureLogSink log;
        // The copy keeps the fixture's configuration filled, so clearing a list for one row does
        // not reach the next.
        autoplay::AutoplayConfiguration config = configuration;
        if (c.emptySkills) config.settings.clear();
        if (c.emptyModes) config.gameModeSettings.clear();
        BubbleShooterStandaloneManager manager;
        manager.ReadArguments({"autoplayTask=" + task});
        std::string error;
        int plays = 0;
        autoplay::AutoplayJobRunner runner(config, [&](const autoplay::AutoplayPlayRequest& r) {
            ++plays;
            return Play(r);
        });
        const auto results = runner.Run(manager.Jobs(autoplay::AutoplaySkillLevel::Normal, 1, error), manager);
        // The failure is found before the first play, so the play function is not called for any
        // of the six planned plays.
        EXPECT_EQ(plays, 0);
        // Jobs 0 and 2 name levels the task holds, so both must fail for the configuration. Job 1
        // is left out because its level is missing, which is a reason of its own.
        EXPECT_EQ(results[0].Failure, c.failure);
        EXPECT_EQ(results[2].Failure, c.failure);
        // The warning names the value that was looked for: Normal is the first job's skill level,
        // and None is the mode used for levels that state no game mode.
        EXPECT_TRUE(log.Contains(c.emptySkills ? "No autoplay settings for Normal skill level found."
                                               : "No autoplay settings for None game mode found.",
                                 engine::LogLevel::Warning));
        const auto json = nlohmann::json::parse(autoplay::AutoplayJobRunner::ReportJson(results));
        EXPECT_EQ(json["jobs"][0]["failure"], c.failure);
        // The report counts plays that ran and not plays asked for: the job wanted 2 and shows 0.
        EXPECT_EQ(json["jobs"][0]["plays"], 0);
        EXPECT_NE(autoplay::AutoplayJobRunner::SummaryTable(results).find("failed"), std::string::npos);
    }
}

// Both ends of the range, 1 and 1000000, are accepted and the values just outside are refused.
// Signs, spaces, hexadecimal and trailing letters are refused as well. 99999999999 does not fit a
// 32-bit int, so it must be caught as out of range and not wrap to some other number.
TEST_F(Runner, NumbersMustBeWholeDecimalNumbersInRange) {
    const struct {
        const char* times;
        bool accepted;
    } cases[] = {
        {"7", true}, {"1", true}, {"1000000", true}, {"0", false}, {"-1", false}, {"3x", false}, {"x3", false},
        {"", false}, {" 3", false}, {"1000001", false}, {"99999999999", false}, {"0x10", false}, {"+3", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = kq::apps::ParseLevelRunnerArguments({"--level-runner", "--times", c.times}, error);
        EXPECT_EQ(options.has_value(), c.accepted) << '"' << c.times << '"';
        if (c.accepted && options) {
            // std::stoi is used on accepted rows alone. It would throw on the empty text and read
            // "3x" as 3, so it cannot judge the refused ones.
            EXPECT_EQ(options->times, std::stoi(c.times));
        } else {
            EXPECT_NE(error.find("--times takes a number of plays from 1 to 1000000"), std::string::npos) << error;
            // The refused text is quoted back exactly, which makes an empty value or a leading
            // space visible in the message.
            EXPECT_NE(error.find('"' + std::string(c.times) + '"'), std::string::npos) << error;
        }
    }
}

// /dev/zero exists but has no end, so reading it whole would not finish. The kind of file has to
// be checked before the first read. A level path of that kind gets the same message as a missing
// file.
TEST_F(Runner, SpecialFilesAndFoldersAreRefusedWithTheirReasonInsteadOfBeingRead) {
    std::filesystem::create_directories(folder.Path() + "/a_folder");
    const std::string folderPath = folder.Path() + "/a_folder";
    const struct {
        std::string argument;
        std::string problem;
    } cases[] = {
        {"levelStartSettingsFile=/dev/zero", "The start-settings file /dev/zero cannot be read: /dev/zero is not a regular file."},
        {"autoplayTask=/dev/zero", "The autoplay task file /dev/zero cannot be read: /dev/zero is not a regular file."},
        {"autoplayTask=" + folderPath, "The autoplay task file " + folderPath + " cannot be read: " + folderPath +
                                           " is not a regular file."},
        {"levelFilePath=/dev/zero", "Level data file does not exist at /dev/zero!"},
    };
    for (const auto& c : cases) {
        // A new sink for each row makes sure the message was logged by this row and not by an
        // earlier one.
        engine::CaptureLogSink log;
        BubbleShooterStandaloneManager manager;
        manager.ReadArguments({c.argument});
        ASSERT_EQ(manager.Problems().size(), 1u) << c.argument;
        EXPECT_EQ(manager.Problems()[0], c.problem);
        EXPECT_TRUE(log.Contains(c.problem, engine::LogLevel::Error));
    }
}

TEST_F(Runner, TheExitCodeIsZeroOnlyWhenEveryPlayOfEveryJobEnded) {
    // Builds a play from its end and an optional failure text. End::None stands for a play that
    // did not end.
    const auto play = [](autoplay::AutoplayPlayEnd end, std::string failure = {}) {
        autoplay::AutoplayPlayOutcome outcome;
        outcome.End = end;
        outcome.Failure = std::move(failure);
        return outcome;
    };
    // Builds a job report from plays and an optional job-level failure. A job that could not be
    // played has an empty list of plays and a reason.
    const auto job = [](std::vector<autoplay::AutoplayPlayOutcome> plays, std::string failure = {}) {
        autoplay::AutoplayJobReport report;
        report.Plays = std::move(plays);
        report.Failure = std::move(failure);
        return report;
    };
    using End = autoplay::AutoplayPlayEnd;
    // One bad entry is enough for code 1, even beside plays that were won. Lost plays count as
    // ended, so they give 0. The last row has no failure text, which shows that End::None alone
    // makes the run fail.
    const struct {
        const char* what;
        std::vector<autoplay::AutoplayJobReport> reports;
        int code;
    } cases[] = {
        {"won and lost plays", {job({play(End::Won), play(End::OutOfBubbles)}), job({play(End::TimeUp)})}, 0},
        {"a job that could not be played", {job({play(End::Won)}), job({}, "The task has no level with the id x.")}, 1},
        {"a play that failed to boot", {job({play(End::Won), play(End::None, "Level \"x\": RowCount -5 ...")})}, 1},
        {"a play that did not end", {job({play(End::None)})}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(kq::apps::LevelRunnerExitCode(c.reports), c.code) << c.what;
}

TEST_F(Runner, TheReportIsWrittenOrItsFolderIsRefusedWithTheReason) {
    const std::string file = Write("plain.txt", "x");
    // A folder is created at the very path the report file would take. The report folder itself is
    // then usable, but the file cannot be opened for writing.
    std::filesystem::create_directories(folder.Path() + "/taken/" + kq::apps::kAutoplayReportFile);
    // The first row names two nested folders that do not exist yet, so writing has to create both.
    // The next two rows put a plain file where a folder is needed, once as the last part of the
    // path and once in the middle.
    const struct {
        std::string dir;
        bool written;
        std::string reason;
    } cases[] = {
        {folder.Path() + "/out/deeper", true, ""},
        {file, false, "the report folder " + file + ": Not a directory"},
        {file + "/below", false, "the report folder " + file + "/below: Not a directory"},
        {folder.Path() + "/taken", false,
         "cannot write " + folder.Path() + "/taken/" + kq::apps::kAutoplayReportFile},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto path = kq::apps::WriteAutoplayReport(c.dir, R"({"jobs": []})", error);
        EXPECT_EQ(path.has_value(), c.written) << c.dir;
        if (c.written && path) {
            std::ifstream in(*path);
            // The extra parentheses around the first iterator stop the line from being read as a
            // function declaration. These iterators keep whitespace, so the text is compared byte
            // for byte.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, R"({"jobs": []})");
        } else {
            // The whole message is compared, including the system's own words for the failure, so
            // the reason for each refused folder is fixed here.
            EXPECT_EQ(error, c.reason);
        }
    }
}

TEST_F(Runner, ADataFolderThatIsAFileEndsTheRunWithExitCodeOne) {
    kq::apps::LevelRunnerOptions options;
    // A plain file takes the place of the data folder, so the folder cannot be created or used.
    options.dataDir = Write("data_file", "x");
    // The task file does not exist either, so the exit code alone would not prove the cause. The
    // message checked below ties the result to the data folder.
    options.arguments = {"autoplayTask=/nowhere/task.json"};
    // Output is captured around the run and fetched before the checks. The two calls must stay
    // paired, since googletest allows one capture of stdout at a time.
    testing::internal::CaptureStdout();
    const int code = kq::apps::RunLevelRunner(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("the level runner has no data folder: " + options.dataDir + ": Not a directory"),
              std::string::npos)
        << out;
}

TEST(RunnerArguments, TraceTakesAFileAndNeedsOne) {
    std::string error;
    const auto traced = kq::apps::ParseLevelRunnerArguments({"--level-runner", "--trace", "out/trace.jsonl", "autoplayTask=t.json"}, error);
    ASSERT_TRUE(traced) << error;
    EXPECT_EQ(traced->traceFile, "out/trace.jsonl");
    // The runner's own switch, --trace and its value are taken out, and what is left is passed on
    // for the manager to read.
    EXPECT_EQ(traced->arguments, std::vector<std::string>{"autoplayTask=t.json"});
    const auto untraced = kq::apps::ParseLevelRunnerArguments({"--level-runner", "autoplayTask=t.json"}, error);
    ASSERT_TRUE(untraced);
    // An empty name means that no trace was asked for.
    EXPECT_EQ(untraced->traceFile, "");
    // With no value after it, --trace is not taken as an option and falls through to the message
    // for unknown arguments.
    EXPECT_FALSE(kq::apps::ParseLevelRunnerArguments({"--level-runner", "--trace"}, error));
    EXPECT_EQ(error, "unknown argument for the level runner: --trace");
}

TEST(RunnerArguments, PresentationIsInstantUnlessFullIsAskedForAndOtherValuesAreRefused) {
    using kq::installers::LevelPresentation;
    // Values are matched by exact case, so "Full" is refused. An empty value is refused with its
    // own message, while a missing value is reported as an unknown argument.
    const struct {
        std::vector<std::string> arguments;
        std::optional<LevelPresentation> presentation;  // none: refused
        const char* message;
    } cases[] = {
        {{"--level-runner", "autoplayTask=t.json"}, LevelPresentation::Instant, ""},
        {{"--level-runner", "--presentation", "instant", "autoplayTask=t.json"}, LevelPresentation::Instant, ""},
        {{"--level-runner", "--presentation", "full", "autoplayTask=t.json"}, LevelPresentation::Full, ""},
        {{"--level-runner", "--presentation", "Full"}, std::nullopt, "--presentation takes full or instant, not \"Full\""},
        {{"--level-runner", "--presentation", ""}, std::nullopt, "--presentation takes full or instant, not \"\""},
        {{"--level-runner", "--presentation"}, std::nullopt, "unknown argument for the level runner: --presentation"},
    };
    for (const auto& c : cases) {
        // The last argument labels a failure in this row. Each row holds at least --level-runner,
        // so back() is valid.
        SCOPED_TRACE(c.arguments.back());
        std::string error;
        const auto options = kq::apps::ParseLevelRunnerArguments(c.arguments, error);
        // The row's expectation is compared with the result and the test stops on a mismatch, so
        // both optionals are filled when they are read below.
        ASSERT_EQ(options.has_value(), c.presentation.has_value()) << error;
        EXPECT_EQ(error, c.message);
        if (options) {
            EXPECT_EQ(options->presentation, *c.presentation);
        }
    }
}

TEST(RunnerArguments, ScreenshotsTakeAFolderAndWorkersKeepThePresentation) {
    std::string error;
    const auto options = kq::apps::ParseLevelRunnerArguments(
        {"--level-runner", "--presentation", "full", "--screenshots", "out/shots", "autoplayTask=t.json"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->screenshotsDir, "out/shots");
    // The worker's arguments go back through the same parser, so WorkerArguments must give a
    // complete command line that it accepts. Losing the presentation on the way would turn Full
    // into the default, Instant.
    const auto worker = kq::apps::ParseLevelRunnerArguments(kq::apps::WorkerArguments(*options), error);
    ASSERT_TRUE(worker) << error;
    EXPECT_EQ(worker->presentation, kq::installers::LevelPresentation::Full);
    const auto instant = kq::apps::ParseLevelRunnerArguments({"--level-runner", "autoplayTask=t.json"}, error);
    ASSERT_TRUE(instant) << error;
    EXPECT_EQ(instant->screenshotsDir, "");
    const auto instantWorker = kq::apps::ParseLevelRunnerArguments(kq::apps::WorkerArguments(*instant), error);
    ASSERT_TRUE(instantWorker) << error;
    EXPECT_EQ(instantWorker->presentation, kq::installers::LevelPresentation::Instant);
    EXPECT_FALSE(kq::apps::ParseLevelRunnerArguments({"--level-runner", "--screenshots"}, error));
}

// The rows fix how the choices combine. A task goes to the bot even with an input script. Without
// a task a person plays in a window, and under --headless when a script is given.
TEST(RunnerArguments, APersonPlaysTheLevelFileInAWindowOrWithAScriptAndTheBotPlaysTasks) {
    const struct {
        std::vector<std::string> arguments;
        bool byHand;
        std::string inputFile;
        // 0 means that no frame count was given. It cannot clash with a given count, because
        // --frames refuses anything below 1.
        int frames;
        // No seed is kept apart from every number, since negative seeds such as -3 are valid and
        // no int is free to mean "not given".
        std::optional<int> seed;
        const char* error;  // non-empty: refused with this message
    } cases[] = {
        {{"--level-runner", "levelFilePath=F"}, true, "", 0, std::nullopt, ""},
        {{"--level-runner"}, true, "", 0, std::nullopt, ""},
        {{"--level-runner", "--headless", "levelFilePath=F"}, false, "", 0, std::nullopt, ""},
        {{"--level-runner", "--headless", "levelFilePath=F", "--input", "s.json", "--frames", "900", "--seed", "-3"},
         true, "s.json", 900, -3, ""},
        {{"--level-runner", "autoplayTask=t.json"}, false, "", 0, std::nullopt, ""},
        {{"--level-runner", "--headless", "autoplayTask=t.json", "--input", "s.json"}, false, "s.json", 0, std::nullopt, ""},
        {{"--level-runner", "--frames", "0"}, false, "", 0, std::nullopt, "--frames takes a number of frames from 1 to 100000000, not \"0\""},
        {{"--level-runner", "--seed", "7x"}, false, "", 0, std::nullopt, "--seed takes a whole number, not \"7x\""},
        {{"--level-runner", "--input"}, false, "", 0, std::nullopt, "unknown argument for the level runner: --input"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = kq::apps::ParseLevelRunnerArguments(c.arguments, error);
        // The first argument is the same in every row, so the second one is the label. The row
        // without a second argument gets a text of its own.
        const std::string what = c.arguments.size() > 1 ? c.arguments[1] + " ..." : std::string("no arguments");
        // An empty message marks a row that must be accepted. For refused rows the other columns
        // are placeholders and are skipped by the continue below.
        if (*c.error != 0) {
            EXPECT_FALSE(options) << what;
            EXPECT_EQ(error, c.error) << what;
            continue;
        }
        ASSERT_TRUE(options) << what << ": " << error;
        EXPECT_EQ(kq::apps::PlaysByHand(*options), c.byHand) << what;
        EXPECT_EQ(options->inputFile, c.inputFile) << what;
        EXPECT_EQ(options->frames, c.frames) << what;
        EXPECT_EQ(options->seed, c.seed) << what;
    }
}

}  // namespace
