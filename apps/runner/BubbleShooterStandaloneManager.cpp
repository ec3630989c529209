#include "apps/runner/BubbleShooterStandaloneManager.hpp"

#include <filesystem>
#include <system_error>

#include "foundation/files/FileRead.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::qb::bubbleshooter {

namespace {

// The file's text; none with the problem noted and logged ("<what> <path> does not exist." for a
// missing file, else why it cannot be read: a folder, a device, a file too large).
std::optional<std::string> ReadText(const std::string& what, const std::string& path, std::vector<std::string>& problems) {
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        problems.push_back(what + " " + path + " does not exist.");
        engine::Log::Error(problems.back());
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = lib::ReadFileText(path, lib::FileReadLimits::kLargeJson, error);
    if (!text) {
        problems.push_back(what + " " + path + " cannot be read: " + error + ".");
        engine::Log::Error(problems.back());
    }
    return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void BubbleShooterStandaloneManager::ReadArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (StartsWith(argument, LEVEL_FILE_PATH_ARGUMENT)) {
            const std::string path = argument.substr(std::char_traits<char>::length(LEVEL_FILE_PATH_ARGUMENT));
            std::error_code code;
            if (!std::filesystem::is_regular_file(path, code)) {
                problems_.push_back("Level data file does not exist at " + path + "!");
                engine::Log::Error(problems_.back());
                continue;
            }
            prefs::PlayerPrefs::SetString(PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH, path);
            const auto text = ReadText("The level file", path, problems_);
            if (!text) continue;
            if (auto model = level::LevelModel::FromJson(*text)) {
                levelFileModel_ = std::make_shared<const level::LevelModel>(std::move(*model));
            } else {
                problems_.push_back("The level file " + path + " could not be read.");
            }
        } else if (StartsWith(argument, LEVEL_START_SETTINGS_PATH_ARGUMENT)) {
            const std::string path = argument.substr(std::char_traits<char>::length(LEVEL_START_SETTINGS_PATH_ARGUMENT));
            const auto text = ReadText("The start-settings file", path, problems_);
            if (!text) continue;
            startSettings_ = lib::serialization::JsonRecord::FromJson<bubbleshooter::StandaloneStartSettings>(*text);
            if (!startSettings_) problems_.push_back("The start-settings file " + path + " could not be read.");
        } else if (StartsWith(argument, AUTOPLAY_TASK_PATH_ARGUMENT)) {
            const std::string path = argument.substr(std::char_traits<char>::length(AUTOPLAY_TASK_PATH_ARGUMENT));
            const auto text = ReadText("The autoplay task file", path, problems_);
            if (!text) continue;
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
