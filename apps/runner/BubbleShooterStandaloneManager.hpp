#pragma once
// The developer level runner's manager: reads the runner's three command-line arguments (a level
// file, a start-settings file, an autoplay task), turns them into the jobs the bot plays, and is
// the level scene's funnel provider for the level being played (level 0, its level model, no
// modifiers). When a person plays a level file it finds that file (the remembered one, else a
// fallback written from the template level into the runner's own data folder) and watches it:
// once per second of scaled game time a newer, non-empty save is read, and a good one replaces
// the level (the scene is told to restart), while a malformed one is reported with its path and
// the last good level keeps running.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/StandaloneStartSettings.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "level/autoplay/AutoplayTask.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"

namespace kq::qb::bubbleshooter {

class BubbleShooterStandaloneManager final : public level::IFunnelProgressProvider {
public:
    static constexpr const char* LEVEL_FILE_PATH_ARGUMENT = "levelFilePath=";
    static constexpr const char* LEVEL_START_SETTINGS_PATH_ARGUMENT = "levelStartSettingsFile=";
    static constexpr const char* AUTOPLAY_TASK_PATH_ARGUMENT = "autoplayTask=";
    static constexpr const char* PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH = "lastLevelFilePath";
    static constexpr const char* LEVEL_FILE_FALLBACK_NAME = "qb_editor_level.json";
    // The level asset the fallback file is written from.
    static constexpr const char* LEVEL_FILE_TEMPLATE_ASSET = "level_dummy_06";
    static constexpr double WINDOWED_HEIGHT_PERCENTAGE = 0.85;
    static constexpr double WINDOWED_ASPECT = 0.5625;
    static constexpr double TIME_BETWEEN_LEVEL_FILE_CHECKS = 1.0;

    struct WindowSize {
        int width = 0;
        int height = 0;
        bool operator==(const WindowSize&) const = default;
    };
    // The runner's window for a screen of this height: 85% of it (rounded down), nine wide for
    // sixteen high (rounded down).
    static WindowSize WindowedSize(int screenHeight);

    // What one look at the watched file found.
    enum class LevelFileCheck {
        Unchanged,  // missing, or not written since the last look
        Empty,      // written, but empty: ignored until its next change
        Loaded,     // the first good level: it is the current level now
        Changed,    // a newer good level replaced the current one: the scene restarts
        Malformed,  // written, but not a level: reported, the last good level stays
    };

    // Reads every argument in order: a level file that exists is remembered under
    // "lastLevelFilePath" (else the error "Level data file does not exist at <path>!"), a
    // start-settings file and a task file that exist are read. Other arguments are left alone.
    void ReadArguments(const std::vector<std::string>& arguments);

    // The jobs to play: the task's, or the level file's as one job at defaultSkill played `times`
    // times with the start settings' difficulty and seed. Empty when there is nothing to play, with
    // the reason in error.
    std::vector<autoplay::AutoplayLevelConfig> Jobs(autoplay::AutoplaySkillLevel defaultSkill, int times,
                                                    std::string& error) const;
    // The level model of a job: the task's by id, or the level file's.
    std::shared_ptr<const level::LevelModel> LevelModelOf(const autoplay::AutoplayLevelConfig& job) const;

    // The level file a person plays: the remembered "lastLevelFilePath" when that file exists,
    // else "qb_editor_level.json" in dataFolder, written from templateText and remembered. None,
    // with the reason in error, when neither exists nor can be written.
    std::optional<std::string> FindLevelFile(const std::string& dataFolder, const std::optional<std::string>& templateText,
                                             std::string& error);
    // Starts watching path: the first look finds it written after 1970-01-01.
    void WatchLevelFile(const std::string& path);
    // One look at the watched file (Unchanged when nothing is watched, as with a task).
    LevelFileCheck CheckLevelFile();
    const std::string& WatchedLevelFile() const { return watchedPath_; }
    // Looks at the watched file now and then once per second of scaled game time (so not while
    // the level is paused), handing each look's finding to onCheck; stopped by StopWatch (or by
    // the manager's end). Nothing starts with a task.
    void StartWatch(lib::coroutines::ICoroutineService& coroutines, std::function<void(LevelFileCheck)> onCheck);
    void StopWatch();
    bool IsWatching() const { return watchRoutine_.IsRunning(); }
    ~BubbleShooterStandaloneManager() override { StopWatch(); }
    BubbleShooterStandaloneManager() = default;
    BubbleShooterStandaloneManager(const BubbleShooterStandaloneManager&) = delete;
    BubbleShooterStandaloneManager& operator=(const BubbleShooterStandaloneManager&) = delete;
    // The last malformed save's error (naming the file); empty once a good level was read after it.
    const std::string& LevelFileError() const { return levelFileError_; }

    // The job's level becomes the one the scene plays.
    void SetCurrentLevelModel(std::shared_ptr<const level::LevelModel> model) { currentLevelModel_ = std::move(model); }

    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const level::LevelModel> CurrentLevelModel() const override { return currentLevelModel_; }
    bool HasReachedFunnelEnd() const override { return false; }
    // No event or challenge modifies a level played here.
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }

    const std::optional<autoplay::AutoplayTask>& AutoplayTask() const { return autoplayTask_; }
    const std::optional<bubbleshooter::StandaloneStartSettings>& StandaloneStartSettings() const { return startSettings_; }
    // The problems met while reading the arguments, in order.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::optional<autoplay::AutoplayTask> autoplayTask_;
    std::optional<bubbleshooter::StandaloneStartSettings> startSettings_;
    std::shared_ptr<const level::LevelModel> levelFileModel_;
    std::shared_ptr<const level::LevelModel> currentLevelModel_;
    std::vector<std::string> problems_;
    std::string watchedPath_;
    std::filesystem::file_time_type lastWrite_{};
    bool lastWriteSeen_ = false;
    std::string levelFileError_;
    lib::coroutines::ICoroutineService* coroutines_ = nullptr;
    engine::RoutineHandle watchRoutine_;
};

}  // namespace kq::qb::bubbleshooter
