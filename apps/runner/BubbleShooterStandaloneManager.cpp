#include "apps/runner/BubbleShooterStandaloneManager.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb::bubbleshooter {

namespace {

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void BubbleShooterStandaloneManager::ReadArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (StartsWith(argument, LEVEL_FILE_PATH_ARGUMENT)) {
            const std::string path = argument.substr(std::char_traits<char>::length(LEVEL_FILE_PATH_ARGUMENT));
            if (!std::filesystem::is_regular_file(path)) {
                problems_.push_back("Level data file does not exist at " + path + "!");
                engine::Log::Error(problems_.back());
                continue;
            }
            prefs::PlayerPrefs::SetString(PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH, path);
            const auto text = ReadText(path);
            auto model = text ? level::LevelModel::FromJson(*text) : std::nullopt;
            if (model) {
                levelFileModel_ = std::make_shared<const level::LevelModel>(std::move(*model));
            } else {
                problems_.push_back("The level file " + path + " could not be read.");
            }
        } else if (StartsWith(argument, LEVEL_START_SETTINGS_PATH_ARGUMENT)) {
            const std::string path = argument.substr(std::char_traits<char>::length(LEVEL_START_SETTINGS_PATH_ARGUMENT));
            const auto text = ReadText(path);
            if (!text) {
                problems_.push_back("The start-settings file " + path + " does not exist.");
                continue;
            }
            startSettings_ = lib::serialization::JsonRecord::FromJson<bubbleshooter::StandaloneStartSettings>(*text);
            if (!startSettings_) problems_.push_back("The start-settings file " + path + " could not be read.");
        } else if (StartsWith(argument, AUTOPLAY_TASK_PATH_ARGUMENT)) {
            const std::string path = argument.substr(std::char_traits<char>::length(AUTOPLAY_TASK_PATH_ARGUMENT));
            const auto text = ReadText(path);
            if (!text) {
                problems_.push_back("The autoplay task file " + path + " does not exist.");
                continue;
            }
            autoplayTask_ = autoplay::AutoplayTask::FromJson(*text);
            if (!autoplayTask_) {
                problems_.push_back("The autoplay task file " + path + " could not be read.");
            } else if (!autoplayTask_->LevelModels.empty()) {
                currentLevelModel_ = std::make_shared<const level::LevelModel>(autoplayTask_->LevelModels.front());
            }
        }
    }
}

std::vector<autoplay::AutoplayLevelConfig> BubbleShooterStandaloneManager::Jobs(autoplay::AutoplaySkillLevel defaultSkill,
                                                                                int times, std::string& error) const {
    if (autoplayTask_) {
        if (autoplayTask_->Jobs.empty()) error = "The autoplay task has no jobs.";
        return autoplayTask_->Jobs;
    }
    if (levelFileModel_ && startSettings_) {
        autoplay::AutoplayLevelConfig job;
        job.LevelId = levelFileModel_->Id;
        job.AutoplaySkillLevel = defaultSkill;
        job.LevelDifficulty = startSettings_->LevelDifficulty;
        job.Seed = startSettings_->Seed;
        job.TimesToPlay = times;
        return {job};
    }
    std::string reason = "Nothing to play: give autoplayTask=<file>, or levelFilePath=<file> with levelStartSettingsFile=<file>.";
    for (const std::string& problem : problems_) reason += " " + problem;
    error = reason;
    return {};
}

std::shared_ptr<const level::LevelModel> BubbleShooterStandaloneManager::LevelModelOf(
    const autoplay::AutoplayLevelConfig& job) const {
    if (autoplayTask_) {
        const level::LevelModel* model = autoplayTask_->GetLevelModel(job.LevelId);
        return model ? std::make_shared<const level::LevelModel>(*model) : nullptr;
    }
    return levelFileModel_;
}

}  // namespace kq::qb::bubbleshooter
