#pragma once
// The developer level runner's manager, headless: reads the runner's three command-line arguments
// (a level file, a start-settings file, an autoplay task), turns them into the jobs to play, and is
// the level scene's funnel provider for the job being played (level 0, the job's level model, no
// modifiers).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/StandaloneStartSettings.hpp"
#include "level/autoplay/AutoplayTask.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"

namespace kq::qb::bubbleshooter {

class BubbleShooterStandaloneManager final : public level::IFunnelProgressProvider {
public:
    static constexpr const char* LEVEL_FILE_PATH_ARGUMENT = "levelFilePath=";
    static constexpr const char* LEVEL_START_SETTINGS_PATH_ARGUMENT = "levelStartSettingsFile=";
    static constexpr const char* AUTOPLAY_TASK_PATH_ARGUMENT = "autoplayTask=";
    static constexpr const char* PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH = "lastLevelFilePath";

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
};

}  // namespace kq::qb::bubbleshooter
