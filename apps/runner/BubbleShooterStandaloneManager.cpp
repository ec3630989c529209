/*
 * Turns the command line into work for the runner: an autoplay task or a level file with start
 * settings becomes a list of jobs and their level models, while a file played by hand is found,
 * then polled for new saves. ReadArguments has to come before the job queries, since these only
 * read the members it filled. For the watch, WatchLevelFile names the path before StartWatch,
 * whose coroutine calls CheckLevelFile over and over. A loaded task takes precedence throughout:
 * it supplies the jobs and turns the polling off.
 */
#include "apps/runner/BubbleShooterStandaloneManager.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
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

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// never scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Each argument fails on its own: its problem is noted and the loop goes on, so one bad path does
// not stop the others from loading. Jobs later quotes the collected problems when there is nothing
// to play.
void BubbleShooterStandaloneManager::ReadArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (StartsWith(argument, LEVEL_FILE_PATH_ARGUMENT)) {
            // Everything after the prefix is the path, so "levelFilePath=a.json" gives "a.json".
            // With nothing after the equals sign the path is empty and is reported as not
            // existing.
            const std::string path = argument.substr(std::char_traits<char>::length(LEVEL_FILE_PATH_ARGUMENT));
            std::error_code code;
            if (!std::filesystem::is_regular_file(path, code)) {
                problems_.push_back("Level data file does not exist at " + path + "!");
                engine::Log::Error(problems_.back());
                continue;
            }
            // Remembered before the content is parsed, so a file that exists but is not a level is
            // still the one FindLevelFile returns.
            prefs::PlayerPrefs::SetString(PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH, path);
            const auto text = ReadText("The level file", path, problems_);
            if (!text) continue;
            if (auto model = level::LevelModel::FromJson(*text)) {
                // Only the file's model is set here. The current level is left alone, so a later
                // first good look at a watched file can still count as Loaded instead of Changed.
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
                // The scene gets a copy of the task's first level to start with;
                // SetCurrentLevelModel can replace it for each job.
                currentLevelModel_ = std::make_shared<const level::LevelModel>(autoplayTask_->LevelModels.front());
            }
        }
    }
}

// The width comes from the height already rounded down: a screen height of 1050 gives 892.5, so
// 892, then 501.75, so 501. The unrounded height would have given 502.
BubbleShooterStandaloneManager::WindowSize BubbleShooterStandaloneManager::WindowedSize(int screenHeight) {
    const int height = static_cast<int>(std::floor(screenHeight * WINDOWED_HEIGHT_PERCENTAGE));
    return {static_cast<int>(std::floor(height * WINDOWED_ASPECT)), height};
}

std::optional<std::string> BubbleShooterStandaloneManager::FindLevelFile(const std::string& dataFolder,
                                                                         const std::optional<std::string>& templateText,
                                                                         std::string& error) {
    std::error_code code;
    const std::string remembered = prefs::PlayerPrefs::GetString(PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH, "");
    if (!remembered.empty() && std::filesystem::is_regular_file(remembered, code)) return remembered;
    // The fallback stays inside the runner's own folder, never beside it.
    const std::string fallback = (std::filesystem::path(dataFolder) / LEVEL_FILE_FALLBACK_NAME).string();
    // An existing fallback is used as it stands, so edits saved in it are kept; the template is
    // needed only when the file is missing.
    if (!std::filesystem::is_regular_file(fallback, code)) {
        if (!templateText) {
            error = std::string("there is no level file and no template level \"") + LEVEL_FILE_TEMPLATE_ASSET + "\" to make " + fallback;
            return std::nullopt;
        }
        // A failure here is not checked by itself: without the folder the stream cannot open, and
        // the test after the close reports it.
        std::filesystem::create_directories(dataFolder, code);
        std::ofstream out(fallback, std::ios::binary | std::ios::trunc);
        out << *templateText;
        // Closing flushes the buffered text, so a write error that shows up only then is still
        // seen by the test below.
        out.close();
        if (!out) {
            error = "cannot write the level file " + fallback;
            return std::nullopt;
        }
    }
    prefs::PlayerPrefs::SetString(PLAYER_PREFS_KEY_LAST_LEVEL_FILE_PATH, fallback);
    return fallback;
}

// Forgetting the last write time makes the next look read the file whatever its age, even if it is
// older than the file watched before.
void BubbleShooterStandaloneManager::WatchLevelFile(const std::string& path) {
    watchedPath_ = path;
    lastWriteSeen_ = false;
}

BubbleShooterStandaloneManager::LevelFileCheck BubbleShooterStandaloneManager::CheckLevelFile() {
    if (watchedPath_.empty() || autoplayTask_) return LevelFileCheck::Unchanged;
    std::error_code code;
    if (!std::filesystem::is_regular_file(watchedPath_, code)) return LevelFileCheck::Unchanged;
    const auto written = std::filesystem::last_write_time(watchedPath_, code);
    if (code || (lastWriteSeen_ && written <= lastWrite_)) return LevelFileCheck::Unchanged;
    // Noted before the read, so an unreadable, empty or malformed save is handled once and not
    // again on each look until the file's time moves on.
    lastWrite_ = written;
    lastWriteSeen_ = true;
    std::string error;
    const std::optional<std::string> text = lib::ReadFileText(watchedPath_, lib::FileReadLimits::kLargeJson, error);
    if (!text) {
        levelFileError_ = "The level file " + watchedPath_ + " cannot be read: " + error + ".";
        engine::Log::Error(levelFileError_);
        return LevelFileCheck::Malformed;
    }
    // A save caught half way (an editor truncates before it writes) is looked at again when it changes.
    if (text->empty()) return LevelFileCheck::Empty;
    auto model = level::LevelModel::FromJson(*text);
    if (!model) {
        levelFileError_ = "The level file " + watchedPath_ + " is not a level; " +
                          (currentLevelModel_ ? "the last good level keeps running." : "no level is loaded.");
        engine::Log::Error(levelFileError_);
        return LevelFileCheck::Malformed;
    }
    levelFileError_.clear();
    // Taken before the assignment below, which would make it true every time.
    const bool replaced = currentLevelModel_ != nullptr;
    currentLevelModel_ = std::make_shared<const level::LevelModel>(std::move(*model));
    // Both pointers share the new model, so Jobs and LevelModelOf follow the latest good save too.
    levelFileModel_ = currentLevelModel_;
    return replaced ? LevelFileCheck::Changed : LevelFileCheck::Loaded;
}

void BubbleShooterStandaloneManager::StartWatch(lib::coroutines::ICoroutineService& coroutines,
                                                std::function<void(LevelFileCheck)> onCheck) {
    // Ending the earlier watch first keeps at most one routine polling for this manager.
    StopWatch();
    if (autoplayTask_ || watchedPath_.empty()) return;
    coroutines_ = &coroutines;
    // The lambda captures nothing on purpose: its closure is gone after this statement, while
    // parameters live in the coroutine's frame. The manager is passed by reference, so it must
    // outlive the routine; its destructor stops the watch.
    watchRoutine_ = coroutines.StartCoroutine([](BubbleShooterStandaloneManager& self,
                                                 std::function<void(LevelFileCheck)> report) -> engine::Routine {
        for (;;) {
            const LevelFileCheck found = self.CheckLevelFile();
            if (report) report(found);
            co_await engine::WaitSeconds{TIME_BETWEEN_LEVEL_FILE_CHECKS};
        }
    }(*this, std::move(onCheck)));
}

// The path and last write time are kept, so a later StartWatch goes on from the last save seen.
void BubbleShooterStandaloneManager::StopWatch() {
    if (coroutines_ != nullptr && watchRoutine_.IsRunning()) coroutines_->StopCoroutine(watchRoutine_);
    coroutines_ = nullptr;
    watchRoutine_ = {};
}

// A task's jobs are returned unchanged, so defaultSkill and times matter only for a level file.
// The error is written only when the list is empty and is not cleared otherwise.
std::vector<autoplay::AutoplayLevelConfig> BubbleShooterStandaloneManager::Jobs(autoplay::AutoplaySkillLevel defaultSkill,
                                                                                int times, std::string& error) const {
    if (autoplayTask_) {
        if (autoplayTask_->Jobs.empty()) error = "The autoplay task has no jobs.";
        return autoplayTask_->Jobs;
    }
    // Both are required, because the difficulty and seed come from the start settings.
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
    // With a task, an unknown level id gives null, and a known one a fresh copy that does not
    // depend on the task's lifetime. Without a task the job's id is not looked at.
    if (autoplayTask_) {
        const level::LevelModel* model = autoplayTask_->GetLevelModel(job.LevelId);
        return model ? std::make_shared<const level::LevelModel>(*model) : nullptr;
    }
    return levelFileModel_;
}

}  // namespace kq::qb::bubbleshooter
