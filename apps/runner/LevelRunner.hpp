#pragma once
// The developer level runner: `--level-runner` plays the jobs of an autoplay task (or one level
// file with its start settings) with the simulated player, prints the progress and a table of win
// rates, and writes the JSON report. Without a task a person plays the level file instead, in a
// window (or headless with a scripted finger), on the runner's own screens.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/runner/AutoplayJobRunner.hpp"

namespace kq::apps {

struct LevelRunnerOptions {
    // The runner's own arguments: "levelFilePath=", "levelStartSettingsFile=", "autoplayTask=".
    std::vector<std::string> arguments;
    // Where "autoplay_report.json" goes; empty: no file.
    std::string reportDir;
    // Plays of a level file's one job.
    int times = 1;
    // The runner's data folder; empty: a fresh temporary one, removed afterwards.
    std::string dataDir;
    // The object store to fetch bundles from; empty for the embedded one.
    std::string objectStore;
    // The title data file; empty: "content/server/title-data.json" when it exists.
    std::string titleData;
    // The view trace's file; empty for no trace.
    std::string traceFile;
    // How the levels are presented: instantly (the default) or in full.
    installers::LevelPresentation presentation = installers::LevelPresentation::Instant;
    // Where the plays' pictures go (see LevelPlayOptions); empty: none.
    std::string screenshotsDir;
    // Worker processes the plays are spread over; 0: one per core; 1: every play in this process.
    int jobs = 0;
    // A worker process ("--worker K/N", started by the runner itself) plays only its share of the
    // plays and writes their outcomes to its outcome descriptor; -1 for the runner itself.
    int worker = -1;
    int workers = 0;
    // No window ("--headless").
    bool headless = false;
    // A scripted finger for the level file played by hand ("--input FILE").
    std::string inputFile;
    // Frames a hand-played level file runs ("--frames N"); 0: until the window is closed, or
    // kDefaultScriptedFrames headless.
    int frames = 0;
    // Seeds the shared generator, the choice of the board's seed and the presentation ("--seed N");
    // a headless hand-played run is seeded with 1 without it, so it repeats.
    std::optional<int> seed;
};

// Frames a headless hand-played level file runs without --frames.
inline constexpr int kDefaultScriptedFrames = 1800;
// The most frames --frames takes.
inline constexpr int kMaxRunnerFrames = 100000000;
// The folder under the player's data folder that the hand-played runner keeps its data in.
inline constexpr const char* kRunnerDataFolder = "level_runner";

// Whether a person plays the level file: no automated-play task, and a window or a scripted finger.
bool PlaysByHand(const LevelRunnerOptions& options);

// The name of the report file in the report folder.
inline constexpr const char* kAutoplayReportFile = "autoplay_report.json";

// The most plays --times takes.
inline constexpr int kMaxTimes = 1000000;
// The most worker processes --jobs and --worker take.
inline constexpr int kMaxJobs = 4096;

// 0 when every play of every job ended (won or lost); 1 when there was nothing to play, the game
// could not start, a job could not be played, a play did not end, or the report could not be
// written (the report, when it is written, names each failure).
int RunLevelRunner(const LevelRunnerOptions& options);

// The runner's exit code for the played jobs: 1 when a job could not be played or a play did not end.
int LevelRunnerExitCode(const std::vector<qb::bubbleshooter::autoplay::AutoplayJobReport>& reports);

// Writes the report as DIR/autoplay_report.json (making DIR); its path, or none with the reason in
// error when DIR is no folder or the file cannot be written.
std::optional<std::string> WriteAutoplayReport(const std::string& reportDir, const std::string& json,
                                               std::string& error);

// The whole text as a decimal integer within min..max; none for anything else ("3x", "", a
// number out of range).
std::optional<int> ParseWholeNumber(std::string_view text, long long min, long long max);
// The command line a worker of this run gets (without the program name and "--worker").
std::vector<std::string> WorkerArguments(const LevelRunnerOptions& options);

// Reads the runner's command line (everything after the program name); none with the reason in
// error for a flag it does not know.
std::optional<LevelRunnerOptions> ParseLevelRunnerArguments(const std::vector<std::string>& arguments, std::string& error);

}  // namespace kq::apps
