// The level file a person plays in the level runner: the window's size for the screen, the file
// found (the remembered one, else the fallback written inside the runner's own data folder), and
// the watch that reads a newer save once per second of scaled game time, ignores an empty save,
// keeps the last good level when a save is malformed, and stops while the level is paused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using bs::BubbleShooterStandaloneManager;
using Check = BubbleShooterStandaloneManager::LevelFileCheck;
namespace fs = std::filesystem;

constexpr const char* kLevelA = R"({"Id": "lvl_a", "Name": "A"})";
constexpr const char* kLevelB = R"({"Id": "lvl_b", "Name": "B"})";

class StandaloneLevelFile : public ::testing::Test {
protected:
    StandaloneLevelFile() {
        engine::Application::SetPersistentDataPath(dataFolder());
        prefs::PlayerPrefs::OpenInPersistentDataFolder();
    }
    std::string dataFolder() const { return folder.Path() + "/level_runner"; }
    // Writes the file and dates it `age` seconds after the first save, so that every save is newer
    // than the one before without waiting for the clock.
    std::string Save(const std::string& text, int age) {
        const std::string path = folder.File("level.json");
        std::ofstream(path, std::ios::trunc) << text;
        fs::last_write_time(path, epoch + std::chrono::seconds(age));
        return path;
    }

    testing_support::TempFolder folder;
    const fs::file_time_type epoch = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST(StandaloneWindow, TheWindowIsEightyFivePercentOfTheScreenHighAndNineBySixteen) {
    const struct {
        int screenHeight;
        BubbleShooterStandaloneManager::WindowSize size;
    } cases[] = {
        {1080, {516, 918}},   // 918 = floor(1080 * 0.85), 516 = floor(918 * 0.5625)
        {1440, {688, 1224}},  // 1224 * 0.5625 = 688.5, rounded down
        {2160, {1032, 1836}},
        {1, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BubbleShooterStandaloneManager::WindowedSize(c.screenHeight), c.size) << c.screenHeight;
    }
}

TEST_F(StandaloneLevelFile, AFirstRunWritesTheFallbackInsideTheDataFolderAndRemembersIt) {
    BubbleShooterStandaloneManager manager;
    std::string error;
    const auto path = manager.FindLevelFile(dataFolder(), std::string(kLevelA), error);
    ASSERT_TRUE(path) << error;
    EXPECT_EQ(*path, dataFolder() + "/qb_editor_level.json");
    // Nothing is written beside the data folder.
    EXPECT_FALSE(fs::exists(folder.File("qb_editor_level.json")));
    std::ifstream in(*path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kLevelA);
    EXPECT_EQ(prefs::PlayerPrefs::GetString("lastLevelFilePath"), *path);

    // An edited fallback is kept on the next run, not written over from the template.
    std::ofstream(*path, std::ios::trunc) << kLevelB;
    const auto again = manager.FindLevelFile(dataFolder(), std::string(kLevelA), error);
    ASSERT_TRUE(again);
    std::ifstream reread(*again);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reread), {}), kLevelB);
}

TEST_F(StandaloneLevelFile, TheRememberedFileWinsUnlessItIsGoneAndNoTemplateIsAnError) {
    const std::string mine = Save(kLevelA, 0);
    BubbleShooterStandaloneManager manager;
    manager.ReadArguments({"levelFilePath=" + mine});
    std::string error;
    EXPECT_EQ(manager.FindLevelFile(dataFolder(), std::nullopt, error).value_or(""), mine);

    fs::remove(mine);
    EXPECT_FALSE(manager.FindLevelFile(dataFolder(), std::nullopt, error));
    EXPECT_NE(error.find("level_dummy_06"), std::string::npos) << error;
    EXPECT_EQ(manager.FindLevelFile(dataFolder(), std::string(kLevelB), error).value_or(""),
              dataFolder() + "/qb_editor_level.json");
}

TEST_F(StandaloneLevelFile, EachLookReadsOnlyANewerNonEmptySaveAndAMalformedOneKeepsTheLastGoodLevel) {
    engine::CaptureLogSink log;
    BubbleShooterStandaloneManager manager;
    manager.WatchLevelFile(folder.File("level.json"));
    const struct {
        const char* what;
        const char* text;  // null: no save before this look
        int age;
        Check found;
        const char* level;  // the current level's id afterwards ("" for none)
    } steps[] = {
        {"no file yet", nullptr, 0, Check::Unchanged, ""},
        {"an empty save is ignored", "", 1, Check::Empty, ""},
        {"a malformed first save loads nothing", "{ not a level", 2, Check::Malformed, ""},
        {"the next good save loads", kLevelA, 3, Check::Loaded, "lvl_a"},
        {"an unchanged file is not read again", nullptr, 0, Check::Unchanged, "lvl_a"},
        {"a malformed save keeps the last good level", "[1,", 4, Check::Malformed, "lvl_a"},
        {"a newer good save replaces it", kLevelB, 5, Check::Changed, "lvl_b"},
        {"a save dated earlier is not newer", kLevelA, 1, Check::Unchanged, "lvl_b"},
    };
    for (const auto& step : steps) {
        if (step.text != nullptr) Save(step.text, step.age);
        EXPECT_EQ(manager.CheckLevelFile(), step.found) << step.what;
        const auto model = manager.CurrentLevelModel();
        EXPECT_EQ(model ? model->Id : std::string(), step.level) << step.what;
        if (step.found == Check::Malformed) {
            EXPECT_NE(manager.LevelFileError().find(folder.File("level.json")), std::string::npos) << step.what;
            EXPECT_TRUE(log.Contains(folder.File("level.json"), engine::LogLevel::Error)) << step.what;
        } else if (step.found == Check::Loaded || step.found == Check::Changed) {
            EXPECT_TRUE(manager.LevelFileError().empty()) << step.what;
        }
    }
}

TEST_F(StandaloneLevelFile, TheWatchLooksOncePerScaledSecondAndNotWhileTheLevelIsPaused) {
    engine::FrameLoop loop;
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    BubbleShooterStandaloneManager manager;
    manager.WatchLevelFile(Save(kLevelA, 0));
    std::vector<Check> looks;
    manager.StartWatch(coroutines, [&looks](Check found) { looks.push_back(found); });
    loop.RunFrames(1);
    ASSERT_EQ(looks, std::vector<Check>{Check::Loaded});

    Save(kLevelB, 1);
    loop.RunFrames(30);  // half a second: not looked at yet
    EXPECT_EQ(looks.size(), 1u);
    loop.RunFrames(31);
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks.back(), Check::Changed);

    // Paused (time scale 0): no look for as long as it lasts, then on again.
    Save(kLevelA, 2);
    engine::Time::SetTimeScale(0.0f);
    loop.RunFrames(240);
    EXPECT_EQ(looks.size(), 2u);
    engine::Time::SetTimeScale(1.0f);
    loop.RunFrames(61);
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(looks.back(), Check::Changed);

    manager.StopWatch();
    EXPECT_FALSE(manager.IsWatching());
    loop.RunFrames(120);
    EXPECT_EQ(looks.size(), 3u);
}

TEST_F(StandaloneLevelFile, ATaskRunWatchesNothing) {
    const std::string task = folder.File("task.json");
    std::ofstream(task) << R"({"LevelModels": [{"Id": "t"}], "Jobs": []})";
    engine::FrameLoop loop;
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    BubbleShooterStandaloneManager manager;
    manager.ReadArguments({"autoplayTask=" + task});
    manager.WatchLevelFile(Save(kLevelA, 0));
    int looks = 0;
    manager.StartWatch(coroutines, [&looks](Check) { ++looks; });
    loop.RunFrames(120);
    EXPECT_EQ(looks, 0);
    EXPECT_FALSE(manager.IsWatching());
    EXPECT_EQ(manager.CheckLevelFile(), Check::Unchanged);
    EXPECT_EQ(manager.CurrentLevelModel()->Id, "t");
}

}  // namespace
