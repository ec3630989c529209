/*
 * Turns the runner's command line into options, prepares a data folder, starts the game's services
 * and plays levels either by hand or with the bot. RunLevelRunner settles the data folder first
 * and then hands over to Play, which brings up the bundles, the audio and an in-process backend in
 * that order. From there control splits: a hand-played level, one worker's share of the plays, or
 * the main run, which plays by itself or spreads the plays over worker processes and merges their
 * outcomes. Counting, worker and merging walks must ask for the same plays in the same order,
 * because processes know a play just by its number.
 */
#include "apps/runner/LevelRunner.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>

#include "apps/EmbeddedStore.hpp"
#include <map>

#include "apps/TitleDataFile.hpp"
#include "apps/backend/GameBackend.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "apps/runner/AutoplayJobRunner.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "apps/runner/LevelPlaySession.hpp"
#include "apps/runner/RunnerWorkers.hpp"
#include "apps/runner/StandaloneLevelRun.hpp"
#include "apps/GameView.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/prefs/QBPlayerPrefsKeys.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/trace/ViewTrace.hpp"

namespace kq::apps {

namespace {

namespace fs = std::filesystem;
namespace autoplay = qb::bubbleshooter::autoplay;

// A relative path, so it is looked up from the process's working directory, and only when no title
// data file was named.
constexpr const char* kDefaultTitleData = "content/server/title-data.json";

// A start-up item run to its end over frames; true when it succeeded.
bool RunItem(lib::startup::IOrderedInitItem& item, engine::FrameLoop& loop) {
    // 0 means still waiting, 1 succeeded, -1 failed. An item that answers inside StartLoading ends
    // the wait before the first frame is run.
    int outcome = 0;
    item.StartLoading([&] { outcome = 1; }, [&](const std::string& message) {
        std::cout << "start-up failed: " << message << "\n";
        outcome = -1;
    });
    // The frame limit keeps a silent item from hanging the runner. With at least 1 ms of sleep per
    // frame the wait lasts 20 seconds or more, and then the outcome is still 0, which counts as a
    // failure without a message.
    for (int frame = 0; frame < 20000 && outcome == 0; ++frame) {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // network answers come from worker threads
    }
    return outcome == 1;
}

// Logs a new backend account in with a fresh device id, running frames until the answer; false
// with the backend's message when the login fails.
bool LogInFreshPlayer(qb::playfab::PlayFabService& gateway, engine::FrameLoop& loop, std::string& error) {
    // Same scheme as in RunItem: 0 waiting, 1 logged in, -1 refused. When the frames run out,
    // error is left as it was, so the caller has to cope with a failure that has no reason.
    int outcome = 0;
    gateway.LoginWithCustomId([&](const std::string&) { outcome = 1; },
                              [&](const backendclient::BackendError& failure) {
                                  error = failure.ErrorMessage;
                                  outcome = -1;
                              },
                              true, crypto::SecureRandom::NewGuid());
    for (int frame = 0; frame < 20000 && outcome == 0; ++frame) {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outcome == 1;
}

// A fresh folder under the system's temporary folder; none with the reason in error.
std::optional<fs::path> FreshDataFolder(std::string& error) {
    std::error_code code;
    const fs::path base = fs::temp_directory_path(code);
    if (code) {
        error = "there is no temporary folder: " + code.message();
        return std::nullopt;
    }
    // The name joins a clock stamp and the attempt number, so two runners started together are
    // unlikely to choose the same folder, and each retry gets a new name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        fs::path candidate = base / ("qb_level_runner_" + std::to_string(stamp) + "_" + std::to_string(attempt));
        // create_directories returns true only when it really made the folder. False without an
        // error code means the name was already taken, so the next attempt tries another one
        // instead of sharing a folder that would be deleted at the end.
        if (fs::create_directories(candidate, code)) return candidate;
        if (code) {
            error = "cannot make a data folder in " + base.string() + ": " + code.message();
            return std::nullopt;
        }
    }
    error = "cannot make a fresh data folder in " + base.string();
    return std::nullopt;
}

// The folder exists as a folder afterwards (made with its parents when missing); false with the
// reason in error otherwise, for example when the path names a file.
bool EnsureFolder(const fs::path& folder, std::string& error) {
    std::error_code code;
    // The return value is no use here, as it is also false for a folder that already exists. The
    // error code and the is_directory check decide instead.
    fs::create_directories(folder, code);
    if (!code && fs::is_directory(folder, code)) return true;
    error = folder.string() + (code ? ": " + code.message() : std::string(" is not a folder"));
    return false;
}

// One worker per core.
int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The plays the jobs make: the calls the job runner makes to play a level, counted without playing
// (and without the log of the jobs that cannot be played, which the real walk writes).
int CountPlays(const autoplay::AutoplayConfiguration& configuration, const std::vector<autoplay::AutoplayLevelConfig>& jobs,
               qb::bubbleshooter::BubbleShooterStandaloneManager& manager) {
    // Silences the log for as long as this function runs; the sink goes away on return, so the
    // real walk logs as usual.
    const engine::CaptureLogSink quiet(true);
    int plays = 0;
    // The counter answers each request with an empty outcome. The count is right as long as the
    // job runner asks for the same plays whatever outcomes it gets back.
    autoplay::AutoplayJobRunner counter(configuration, [&plays](const autoplay::AutoplayPlayRequest&) {
        ++plays;
        return autoplay::AutoplayPlayOutcome{};
    });
    counter.Run(jobs, manager);
    return plays;
}

// Hands on the two options a play session uses; the rest of the runner's options stay on this
// side.
autoplay::LevelPlayOptions PlayOptions(const LevelRunnerOptions& options) {
    return {options.presentation, options.screenshotsDir};
}

// A worker's part of the run: the same walk over the jobs, playing only its share, each outcome
// written as a line to the outcome descriptor as soon as the play ends.
int PlayWorkerShare(const LevelRunnerOptions& options, const autoplay::AutoplayConfiguration& configuration,
                    const std::vector<autoplay::AutoplayLevelConfig>& jobs, contexts::ProjectContext& project,
                    engine::FrameLoop& loop, qb::bubbleshooter::BubbleShooterStandaloneManager& manager) {
    // Takes over a descriptor that the parent process must have opened already. fdopen fails when
    // it is not open, which is what happens when someone passes --worker by hand.
    FILE* out = fdopen(kWorkerOutcomeDescriptor, "w");
    if (out == nullptr) {
        std::cerr << "--worker is started by the level runner itself, with its outcome pipe\n";
        return 1;
    }
    autoplay::LevelPlaySession session(project, loop, manager, PlayOptions(options));
    int number = 0;
    // Stays true while each line has reached the pipe whole. After one failed write the && skips
    // further writes, and the worker ends with code 1.
    bool written = true;
    autoplay::AutoplayJobRunner runner(configuration, [&](const autoplay::AutoplayPlayRequest& request) {
        // Every request takes a number, also those this worker does not play, so play 5 means the
        // same play in each worker and in the parent.
        const int play = number++;
        // A play of another worker's share gets an empty outcome just to keep the walk going. It
        // is not written to the pipe, and this worker's own reports are dropped.
        if (!WorkerPlays(options.worker, options.workers, play)) return autoplay::AutoplayPlayOutcome{};
        const autoplay::AutoplayPlayOutcome outcome = session.Play(request);
        const std::string line = WorkerOutcomeLine(play, outcome);
        // Flushed line by line, so the parent can see a play's outcome while the worker is busy
        // with the next one.
        written = written && std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fflush(out) == 0;
        return outcome;
    });
    runner.Run(jobs, manager);
    // fclose comes first in the condition so that the stream is closed even after a failed write,
    // and an error on closing also makes the worker fail.
    return std::fclose(out) == 0 && written ? 0 : 1;
}

int Play(const LevelRunnerOptions& options) {
    // A person plays in the window, or headless with a scripted finger; the bot has no view.
    const bool byHand = PlaysByHand(options);
    // Before the project context registers the screens: a person gets the runner's own.
    installers::LevelSceneSettings::standaloneScreens = byHand;
    // The view object exists for the bot too, but it is opened only for hand play.
    GameViewOptions viewOptions;
    viewOptions.headless = options.headless;
    viewOptions.inputFile = options.inputFile;
    GameView view(viewOptions);
    if (byHand && !view.Open()) return 1;
    // Real time is used only when there is a window to watch. The bot and a headless scripted
    // finger get fixed steps, so their frames do not depend on how fast the machine is.
    engine::FrameLoop loop(byHand && view.HasWindow() ? engine::ClockMode::Realtime : engine::ClockMode::FixedStep);
    tween::TweenManager tweens(loop);
    // Opens in the folder that RunLevelRunner set before calling Play; without that order the
    // preferences would come from the default data folder.
    prefs::PlayerPrefs::OpenInPersistentDataFolder();
    // A first run writes the shared defaults (music and effects on, the language, the legal notice
    // not yet accepted) before anything reads them.
    kq::lib::PlayerPrefsKeys::EnsureDefaults();
    kq::qb::QBPlayerPrefsKeys::EnsureDefaults();

    // The arguments are read here, early on; the list of jobs is asked of the same manager once
    // the configuration is loaded.
    qb::bubbleshooter::BubbleShooterStandaloneManager manager;
    manager.ReadArguments(options.arguments);

    FindAppFiles();
    lib::assetbundles::AssetBundleDownloadEnvironment::SetProcessEndpointOverride(options.objectStore);
    contexts::ProjectContext project(loop);
    // Declared after the project, so it is destroyed before the project whose bus it was opened
    // on. It stays null when no trace file was asked for.
    std::unique_ptr<qb::presentation::ViewTrace> trace;
    if (!options.traceFile.empty()) {
        std::string error;
        trace = qb::presentation::ViewTrace::Open(options.traceFile, project.Container().Bus(), error);
        if (!trace) {
            std::cout << error << "\n";
            return 1;
        }
    }
    // Mounted before the download service starts below, so that the embedded store is in place
    // when the first bundles are requested.
    MountEmbeddedObjectStore(project.Container().Resolve<net::WebClient>(),
                             lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(nullptr).resourcesFolder);
    // The || keeps the order: the bundle service is started only after the download service has
    // succeeded.
    if (!RunItem(project.Container().Resolve<lib::assetbundles::AssetBundleDownloadService>(), loop) ||
        !RunItem(project.Container().Resolve<lib::assetbundles::AssetBundleService>(), loop)) {
        std::cout << "the level runner could not load the asset bundles\n";
        return 1;
    }
    // The audio runs as in the game (its music follows the level states), into the silent output.
    if (!RunItem(project.Container().Resolve<lib::audio::AudioManager>(), loop)) {
        std::cout << "the level runner could not start the audio\n";
        return 1;
    }
    // The error code picks the form of exists that does not throw. If the default file cannot be
    // found the path stays empty and the run goes on with empty title data, whereas a named file
    // that cannot be read ends the run.
    std::error_code noDefault;
    const std::string titleDataPath = !options.titleData.empty()
                                          ? options.titleData
                                          : (fs::exists(kDefaultTitleData, noDefault) ? kDefaultTitleData : "");
    std::map<std::string, std::string> titleData;
    if (!titleDataPath.empty()) {
        auto read = ReadBackendTitleData(titleDataPath);
        if (!read) {
            std::cout << "the title data file " << titleDataPath << " could not be read\n";
            return 1;
        }
        titleData = std::move(*read);
    }
    // The local backend runs in-process over a database of its own: a fresh player whose login
    // hands out the title data. No player data is kept.
    std::string error;
    // When the content fails to load, no backend is mounted and the pointer is null, so the single
    // check below reports both kinds of failure with the reason in error.
    auto content = qb::services::LoadBackendContent(DefaultBackendContentFolder(), error);
    auto backend = content ? InProcessBackend::Mount(project.Container().Resolve<net::WebClient>(), ":memory:",
                                                     std::move(titleData), std::move(*content), error)
                           : nullptr;
    if (!backend) {
        std::cout << "the level runner could not start its backend: " << error << "\n";
        return 1;
    }
    // The service must be started before the login is sent through it. If the service itself
    // fails, RunItem has printed the reason and error may be empty, so the message below adds a
    // reason only when there is one.
    if (!RunItem(project.Container().Resolve<qb::playfab::PlayFabService>(), loop) ||
        !LogInFreshPlayer(project.Container().Resolve<qb::playfab::PlayFabService>(), loop, error)) {
        std::cout << "the level runner could not log in to its backend" << (error.empty() ? "" : ": " + error) << "\n";
        return 1;
    }

    // Hand play leaves here, before the autoplay configuration and the jobs are looked up, so it
    // needs neither.
    if (byHand) {
        // The free continue reads its item from the catalogue.
        if (!RunItem(project.Container().Resolve<qb::playfab::InventoryService>(), loop)) {
            std::cout << "the level runner could not load the catalogue\n";
            return 1;
        }
        return PlayLevelFileByHand(options, project, loop, manager, view, trace.get());
    }

    // The skill level in this configuration is the default handed to the manager when it builds
    // the jobs.
    const auto configuration = project.Container().Resolve<lib::configuration::ConfigsProvider>().Get<autoplay::AutoplayConfiguration>();
    if (!configuration) {
        std::cout << "nothing to play: there is no autoplay configuration\n";
        return 1;
    }
    // An empty list is the sign of failure. It has to be caught here, because LevelRunnerExitCode
    // returns 0 for an empty list of reports.
    const auto jobs = manager.Jobs(configuration->DefaultAutoplaySkillLevel(), options.times, error);
    if (jobs.empty()) {
        std::cout << "nothing to play: " << (error.empty() ? "no jobs" : error) << "\n";
        return 1;
    }

    // A worker branches off only after building the full job list, since it must walk the same
    // jobs as its parent to number the plays alike. It prints no table and writes no report.
    if (options.workers > 0) return PlayWorkerShare(options, *configuration, jobs, project, loop, manager);

    std::string lastProgress;
    // Prints a line only when the text changes, so many small steps that give the same text show
    // up once.
    const auto progress = [&lastProgress](float share) {
        const std::string text = autoplay::AutoplayJobRunner::ProgressText(share);
        if (text == lastProgress) return;
        lastProgress = text;
        std::cout << text << "\n" << std::flush;
    };
    std::vector<autoplay::AutoplayJobReport> reports;
    // The number of plays is needed up front, both to limit the workers and to tell PlayOnWorkers
    // how many outcomes to collect.
    const int plays = CountPlays(*configuration, jobs, manager);
    // A traced run, and one that saves pictures, plays in this process, so the trace and the
    // pictures hold every play in order.
    const int wanted = trace || !options.screenshotsDir.empty() ? 1 : (options.jobs > 0 ? options.jobs : DefaultJobs());
    // No worker is started without a play to do: with 8 wanted and 3 plays there are 3 workers.
    // With 0 or 1 play the result is at most 1, and the branch below plays in this process.
    const int workers = std::min(wanted, plays);
    if (workers > 1) {
        // Each worker builds its own project, backend and player; what comes back to this process
        // is the outcomes, ordered by play number.
        const auto outcomes = PlayOnWorkers(WorkerArguments(options), workers, plays, progress, error);
        if (!outcomes) {
            std::cout << "the level runner's workers failed: " << error << "\n";
            return 1;
        }
        // The same walk over the jobs as one process makes, with each play's outcome from its worker.
        std::size_t next = 0;
        // Nothing is played here: request number n simply receives outcome n, which gives the
        // reports the same shape as a run in one process. It gets no progress callback, as the
        // progress was already shown while the workers played.
        autoplay::AutoplayJobRunner merge(*configuration,
                                          [&outcomes, &next](const autoplay::AutoplayPlayRequest&) { return (*outcomes)[next++]; });
        reports = merge.Run(jobs, manager);
    } else {
        autoplay::LevelPlaySession session(project, loop, manager, PlayOptions(options));
        autoplay::AutoplayJobRunner runner(
            *configuration, [&session](const autoplay::AutoplayPlayRequest& request) { return session.Play(request); },
            progress);
        reports = runner.Run(jobs, manager);
    }
    std::cout << autoplay::AutoplayJobRunner::SummaryTable(reports);
    // Taken from the plays alone. The report is still written when this is 1, so that the failures
    // can be read there, and a report that cannot be written turns a 0 into 1.
    int code = LevelRunnerExitCode(reports);
    if (code != 0) std::cout << "not every play ended: see the failures above and in the report\n";
    if (!options.reportDir.empty()) {
        std::string reportError;
        if (const auto file = WriteAutoplayReport(options.reportDir, autoplay::AutoplayJobRunner::ReportJson(reports),
                                                  reportError)) {
            std::cout << "report: " << *file << "\n";
        } else {
            std::cout << "the report could not be written: " << reportError << "\n";
            code = 1;
        }
    }
    return code;
}

}  // namespace

// Reads flags from left to right; a repeated single-value flag overwrites the earlier value. A
// flag that needs a value but comes last matches no branch and ends up as an unknown argument, for
// example a closing "--times".
std::optional<LevelRunnerOptions> ParseLevelRunnerArguments(const std::vector<std::string>& arguments, std::string& error) {
    LevelRunnerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // The flag that selects this runner may still be in the list, so it is accepted and
        // skipped.
        if (arg == "--level-runner") continue;
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--report" && hasValue) {
            options.reportDir = arguments[++i];
        } else if (arg == "--times" && hasValue) {
            const std::optional<int> times = ParseWholeNumber(arguments[++i], 1, kMaxTimes);
            if (!times) {
                error = "--times takes a number of plays from 1 to " + std::to_string(kMaxTimes) + ", not \"" +
                        arguments[i] + "\"";
                return std::nullopt;
            }
            options.times = *times;
        } else if (arg == "--jobs" && hasValue) {
            const std::optional<int> jobs = ParseWholeNumber(arguments[++i], 1, kMaxJobs);
            if (!jobs) {
                error = "--jobs takes a number of worker processes of 1 or more";
                return std::nullopt;
            }
            options.jobs = *jobs;
        } else if (arg == "--worker" && hasValue) {
            const std::string& share = arguments[++i];
            // For "2/4" the slash is at 1. N is read first, as 4, because it sets the limit for K,
            // which must then lie in 0..3. "4/4" fails on K, and "2" without a slash leaves N
            // empty, which leaves K empty too, so testing K alone covers every case.
            const std::size_t slash = share.find('/');
            const std::optional<int> workers =
                slash == std::string::npos ? std::nullopt : ParseWholeNumber(std::string_view(share).substr(slash + 1), 1, kMaxJobs);
            const std::optional<int> worker =
                workers ? ParseWholeNumber(std::string_view(share).substr(0, slash), 0, *workers - 1) : std::nullopt;
            if (!worker) {
                error = "--worker takes K/N with 0 <= K < N";
                return std::nullopt;
            }
            // workers above 0 is what marks a process as a worker later on, both for the quiet
            // console and in Play.
            options.worker = *worker;
            options.workers = *workers;
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = arguments[++i];
        } else if (arg == "--object-store" && hasValue) {
            options.objectStore = arguments[++i];
        } else if (arg == "--title-data" && hasValue) {
            options.titleData = arguments[++i];
        } else if (arg == "--trace" && hasValue) {
            options.traceFile = arguments[++i];
        } else if (arg == "--presentation" && hasValue) {
            const std::string& value = arguments[++i];
            if (value == "full") {
                options.presentation = installers::LevelPresentation::Full;
            } else if (value == "instant") {
                options.presentation = installers::LevelPresentation::Instant;
            } else {
                error = "--presentation takes full or instant, not \"" + value + "\"";
                return std::nullopt;
            }
        } else if (arg == "--input" && hasValue) {
            options.inputFile = arguments[++i];
        } else if ((arg == "--frames" || arg == "--seed") && hasValue) {
            // The two flags share the parsing and differ in range and message. A seed may be
            // negative, down to -2147483647; -2147483648 is refused.
            const bool frames = arg == "--frames";
            const std::optional<int> value =
                ParseWholeNumber(arguments[++i], frames ? 1 : -2147483647LL, frames ? kMaxRunnerFrames : 2147483647LL);
            if (!value) {
                error = frames ? "--frames takes a number of frames from 1 to " + std::to_string(kMaxRunnerFrames) + ", not \"" +
                                     arguments[i] + "\""
                               : "--seed takes a whole number, not \"" + arguments[i] + "\"";
                return std::nullopt;
            }
            if (frames) {
                options.frames = *value;
            } else {
                options.seed = *value;
            }
        } else if (arg == "--screenshots" && hasValue) {
            // A bare "key=value" is kept for the standalone manager without checking the key here.
            // Anything starting with "--" is excluded, so "--times=3" is reported as unknown.
            options.screenshotsDir = arguments[++i];
        } else if (arg.rfind("--", 0) != 0 && arg.find('=') != std::string::npos) {
            options.arguments.push_back(arg);
        } else {
            error = "unknown argument for the level runner: " + arg;
            return std::nullopt;
        }
    }
    return options;
}

// from_chars takes a minus sign but no leading space or plus sign, and stops at the first
// character that is not a digit. For "3x" it stops before the end of the text, which is why ptr is
// compared with end. The limits must fit an int, or the cast at the end would change the value.
std::optional<int> ParseWholeNumber(std::string_view text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
}

// rfind with position 0 tests whether the argument starts with the task's name. An autoplay task
// therefore wins over everything else, even when there is a window or an input file; "--headless"
// alone also means the bot.
bool PlaysByHand(const LevelRunnerOptions& options) {
    for (const std::string& argument : options.arguments) {
        if (argument.rfind(qb::bubbleshooter::BubbleShooterStandaloneManager::AUTOPLAY_TASK_PATH_ARGUMENT, 0) == 0) return false;
    }
    return !options.headless || !options.inputFile.empty();
}

// A lost play is as good as a won one here; only a failure text or a missing end counts against
// the run.
int LevelRunnerExitCode(const std::vector<autoplay::AutoplayJobReport>& reports) {
    for (const autoplay::AutoplayJobReport& report : reports) {
        if (!report.Failure.empty()) return 1;
        for (const autoplay::AutoplayPlayOutcome& play : report.Plays) {
            if (!play.Failure.empty() || play.End == autoplay::AutoplayPlayEnd::None) return 1;
        }
    }
    return 0;
}

std::optional<std::string> WriteAutoplayReport(const std::string& reportDir, const std::string& json,
                                               std::string& error) {
    // EnsureFolder puts the folder and the reason in error, and the text is then completed in
    // front.
    if (!EnsureFolder(reportDir, error)) {
        error = "the report folder " + error;
        return std::nullopt;
    }
    const fs::path file = fs::path(reportDir) / kAutoplayReportFile;
    // Truncating replaces the report of an earlier run in the same folder.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json;
    // Closed before the check so that errors from the last flush are seen. A file that could not
    // be opened is caught by the same check, since writing to a failed stream does nothing.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return std::nullopt;
    }
    return file.string();
}

// Headless and without an input file, a worker is never taken for hand play. It gets no data
// folder either, so each one makes and removes its own. Trace and screenshots are not passed on
// because they keep the plays in one process, and the report is left to the parent.
std::vector<std::string> WorkerArguments(const LevelRunnerOptions& options) {
    std::vector<std::string> arguments = {"--level-runner", "--headless"};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    arguments.insert(arguments.end(), {"--times", std::to_string(options.times)});
    if (!options.objectStore.empty()) arguments.insert(arguments.end(), {"--object-store", options.objectStore});
    if (!options.titleData.empty()) arguments.insert(arguments.end(), {"--title-data", options.titleData});
    if (options.presentation == installers::LevelPresentation::Full) arguments.insert(arguments.end(), {"--presentation", "full"});
    return arguments;
}

int RunLevelRunner(const LevelRunnerOptions& options) {
    // A worker's console stays quiet: its runner reports what went wrong.
    if (options.workers > 0) engine::Log::SetConsoleEnabled(false);
    // Plays and their level results never touch a player's progress: the runner has its own folder,
    // a fresh one for the bot, a lasting one beside the player's for a person (so the remembered
    // level file and the fallback file stay).
    const bool byHand = PlaysByHand(options);
    // Only a folder made here for this run is removed at the end; one named by the caller is kept,
    // also for the bot.
    const bool temporary = options.dataDir.empty() && !byHand;
    std::string error;
    std::optional<fs::path> dataDir =
        temporary ? FreshDataFolder(error)
                  : std::optional<fs::path>(!options.dataDir.empty()
                                                ? fs::path(options.dataDir)
                                                : fs::path(engine::Application::DefaultPersistentDataPath()) / kRunnerDataFolder);
    // A lasting folder may not exist yet, so it is made now. On failure the path is cleared, which
    // brings both cases to the one check below with the reason in error.
    if (dataDir && !temporary && !EnsureFolder(*dataDir, error)) dataDir.reset();
    if (!dataDir) {
        std::cout << "the level runner has no data folder: " << error << "\n";
        return 1;
    }
    // Must come before Play, which opens the preferences in this folder as one of its first steps.
    engine::Application::SetPersistentDataPath(dataDir->string());
    const int code = Play(options);
    // Play has returned, so the objects it held on its stack are gone before their folder is
    // deleted. A failed removal is ignored and does not change the exit code.
    if (temporary) {
        std::error_code ignored;
        fs::remove_all(*dataDir, ignored);
    }
    return code;
}

}  // namespace kq::apps
