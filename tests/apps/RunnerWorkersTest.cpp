// The level runner's worker processes: how the plays are dealt, the command line a worker gets, and
// the outcome line a worker writes and its runner reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/runner/LevelRunner.hpp"
#include "apps/runner/RunnerWorkers.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
using kq::apps::LevelRunnerOptions;

// Adds up the yes answers of all workers for one play: a sum of 0 would be a play nobody runs, 2 a
// play counted twice in the results. A single worker must own all 50 plays, and the other group
// sizes include ones that do not divide 50.
TEST(RunnerWorkers, EveryPlayGoesToExactlyOneWorker) {
    for (const int workers : {1, 2, 3, 7, 15}) {
        SCOPED_TRACE(workers);
        for (int play = 0; play < 50; ++play) {
            int owners = 0;
            for (int worker = 0; worker < workers; ++worker) owners += kq::apps::WorkerPlays(worker, workers, play);
            EXPECT_EQ(owners, 1) << "play " << play;
        }
    }
}

// Writes each outcome to a line and parses it back, so writer and parser must agree on every field
// checked here. The scores include 0 and -5, since a negative score is valid where a negative play
// number is not.
TEST(RunnerWorkers, AnOutcomeLineGivesBackEveryField) {
    const struct {
        autoplay::AutoplayPlayEnd end;
        int stars, score, used, discharges;
        std::string failure;
    } cases[] = {
        {autoplay::AutoplayPlayEnd::Won, 3, 12840, 17, 2, ""},
        {autoplay::AutoplayPlayEnd::OutOfBubbles, 0, 0, 30, 0, ""},
        {autoplay::AutoplayPlayEnd::TimeUp, 0, -5, 0, 1, ""},
        // A failure text with the characters a line format could trip over.
        {autoplay::AutoplayPlayEnd::None, 0, 7, 4, 0, "The play did not end\n(states: \"A > B\")\t\\"},
    };
    // The play numbers run 0, 41, 82, 123, so the first play is covered and a number mixed up with
    // the case's index would show.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        autoplay::AutoplayPlayOutcome outcome;
        outcome.End = c.end;
        outcome.Stars = c.stars;
        outcome.Score = c.score;
        outcome.Result.UsedBubbles = c.used;
        outcome.Result.GrulkPowerDischarges = c.discharges;
        outcome.Failure = c.failure;
        const std::string line = kq::apps::WorkerOutcomeLine(number, outcome);
        // The first line break found must also be the last character. A break inside the failure
        // text therefore has to be escaped, or the reader would take one outcome for two lines.
        ASSERT_EQ(line.find('\n'), line.size() - 1) << "one line per outcome";
        const auto parsed = kq::apps::ParseWorkerOutcomeLine(line);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->first, number);
        EXPECT_EQ(parsed->second.End, c.end);
        EXPECT_EQ(parsed->second.Stars, c.stars);
        EXPECT_EQ(parsed->second.Score, c.score);
        EXPECT_EQ(parsed->second.Result.UsedBubbles, c.used);
        EXPECT_EQ(parsed->second.Result.GrulkPowerDischarges, c.discharges);
        EXPECT_EQ(parsed->second.Failure, c.failure);
        number += 41;
    }
}

// Apart from the text that is no JSON object at all, each line is an outcome with one thing
// spoiled: the play missing or negative, an end of 9, stars as a string, the failure missing or a
// number, a fractional score. Each must give an empty optional, never an outcome with a default
// filled in and never an exception.
TEST(RunnerWorkers, ALineThatIsNoOutcomeIsRefused) {
    const char* lines[] = {
        "",
        "not json",
        R"([1, 2])",
        R"({"end": 1, "stars": 0, "score": 0, "usedBubbles": 0, "powerDischarges": 0, "failure": ""})",
        R"({"play": -1, "end": 1, "stars": 0, "score": 0, "usedBubbles": 0, "powerDischarges": 0, "failure": ""})",
        R"({"play": 2, "end": 9, "stars": 0, "score": 0, "usedBubbles": 0, "powerDischarges": 0, "failure": ""})",
        R"({"play": 2, "end": 1, "stars": "3", "score": 0, "usedBubbles": 0, "powerDischarges": 0, "failure": ""})",
        R"({"play": 2, "end": 1, "stars": 3, "score": 0, "usedBubbles": 0, "powerDischarges": 0})",
        R"({"play": 2, "end": 1, "stars": 3, "score": 0, "usedBubbles": 0, "powerDischarges": 0, "failure": 5})",
        R"({"play": 2, "end": 1, "stars": 3, "score": 0.5, "usedBubbles": 0, "powerDischarges": 0, "failure": ""})",
        // Cut off half way, as the last line of a worker that died.
        R"({"play": 2, "end": 1, "stars": 3, "sco)",
    };
    for (const char* line : lines) {
        EXPECT_FALSE(kq::apps::ParseWorkerOutcomeLine(line).has_value()) << line;
    }
}

// Worker numbers count from 0, so "2/5" is the third of five workers, and K may go up to N - 1
// only.
TEST(RunnerWorkers, JobsAndWorkerFlagsAreReadAndBadValuesRefused) {
    std::string error;
    const auto options = kq::apps::ParseLevelRunnerArguments(
        {"--level-runner", "--jobs", "6", "--worker", "2/5", "autoplayTask=t.json"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->jobs, 6);
    EXPECT_EQ(options->worker, 2);
    EXPECT_EQ(options->workers, 5);
    const auto defaults = kq::apps::ParseLevelRunnerArguments({"--level-runner", "autoplayTask=t.json"}, error);
    ASSERT_TRUE(defaults.has_value()) << error;
    EXPECT_EQ(defaults->jobs, 0) << "one worker per core unless told";
    EXPECT_EQ(defaults->workers, 0) << "the runner itself is no worker";

    // The worker cases cover K equal to N, a negative K, no workers at all, text after the number
    // and a missing slash. Each refusal must come with the exact message.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } bad[] = {
        {{"--jobs", "0"}, "--jobs takes a number of worker processes of 1 or more"},
        {{"--jobs", "-3"}, "--jobs takes a number of worker processes of 1 or more"},
        {{"--jobs", "many"}, "--jobs takes a number of worker processes of 1 or more"},
        {{"--worker", "3/3"}, "--worker takes K/N with 0 <= K < N"},
        {{"--worker", "-1/3"}, "--worker takes K/N with 0 <= K < N"},
        {{"--worker", "1/0"}, "--worker takes K/N with 0 <= K < N"},
        {{"--worker", "1/3x"}, "--worker takes K/N with 0 <= K < N"},
        {{"--worker", "1"}, "--worker takes K/N with 0 <= K < N"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.arguments.back());
        // A fresh string for each case, so that the message of an earlier refusal cannot satisfy a
        // later check.
        std::string message;
        EXPECT_FALSE(kq::apps::ParseLevelRunnerArguments(c.arguments, message).has_value());
        EXPECT_EQ(message, c.message);
    }
}

// Feeds the worker's command line back through the same parser and compares the options, so the
// test does not depend on the order in which the flags are written. The repeat count stays the
// full 4 and is not divided among the workers.
TEST(RunnerWorkers, AWorkerGetsTheRunnersPlaysAndSourcesButNotItsReportOrDataFolder) {
    std::string error;
    const auto options = kq::apps::ParseLevelRunnerArguments(
        {"--level-runner", "--headless", "levelFilePath=a.json", "levelStartSettingsFile=s.json", "--times", "4",
         "--report", "out", "--data-dir", "data", "--object-store", "http://127.0.0.1:9/store", "--title-data",
         "t.json", "--jobs", "3"},
        error);
    ASSERT_TRUE(options.has_value()) << error;
    const auto worker = kq::apps::ParseLevelRunnerArguments(kq::apps::WorkerArguments(*options), error);
    ASSERT_TRUE(worker.has_value()) << error;
    EXPECT_EQ(worker->arguments, options->arguments);
    EXPECT_EQ(worker->times, 4);
    EXPECT_EQ(worker->objectStore, options->objectStore);
    EXPECT_EQ(worker->titleData, options->titleData);
    EXPECT_EQ(worker->reportDir, "") << "only the runner writes the report";
    EXPECT_EQ(worker->dataDir, "") << "each worker plays in a fresh folder of its own";
}

}  // namespace
