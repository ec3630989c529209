#pragma once
// Small inline levels and the simulated player's settings for runner plays over the packed fixture
// content (a board five cells wide): a level one shot clears, one nothing can clear, and wider
// boards the bot needs several shots for. Plays the jobs of a task written to a file through the
// runner's own manager, session and job runner.
#include <array>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apps/runner/AutoplayJobRunner.hpp"
#include "apps/runner/BubbleShooterStandaloneManager.hpp"
#include "apps/runner/LevelPlaySession.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace e2e {

inline std::string Bubble(int color, int x, int y) {
    return R"({"ComponentModels": [
       {"ComponentType": "KQ.Lib.Rack.Components.BubbleColorComponent", "ComponentData": "{\"color\":)" +
           std::to_string(color) + R"(}"},
       {"ComponentType": "KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "ComponentData": "{}"}],
     "Coordinates": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}}";
}

// A level model of the given mode with the board's bubbles as (colour, x, y) and the colours the
// launcher draws from.
struct InlineLevel {
    std::string id;
    int gameMode = 1;
    std::vector<int> colors = {1};
    int hopper = 3;
    std::vector<std::array<int, 3>> bubbles;
    int rows = 2;
    // Further members of the level model, each led by a comma (a time limit).
    std::string extra = {};

    std::string Json() const {
        std::string entities, available;
        for (const auto& b : bubbles) entities += (entities.empty() ? "" : ",") + Bubble(b[0], b[1], b[2]);
        for (int c : colors) available += (available.empty() ? "" : ", ") + std::to_string(c);
        return R"({"Id": ")" + id + R"(", "Name": ")" + id + R"(", "RowCount": )" + std::to_string(rows) +
               R"(, "AvailableColors": [)" + available + R"(], "GameModeModel": {"GameModeType": )" +
               std::to_string(gameMode) + R"(}, "HopperModel": {"TotalEntityCount": )" + std::to_string(hopper) +
               R"(}, "SeedModel": {"seeds": [5]}, "RackEntities": [)" + entities + "]" + extra + "}";
    }
};

// Three bubbles of the launcher's one colour in a row: the first shot beside them pops the board.
inline std::string OneShotLevel() { return InlineLevel{"one_shot", 1, {1}, 3, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}}}.Json(); }

// Alternating colours, so no landing cell touches two of one colour, and a single bubble to shoot:
// nothing can pop and the launcher runs dry.
inline std::string NoWayLevel() {
    InlineLevel level{"no_way", 1, {1, 2}, 1, {}};
    for (int x = 0; x < 5; ++x) level.bubbles.push_back({1 + x % 2, x, 0});
    return level.Json();
}

inline std::string Job(const std::string& level, int seed, int times) {
    return R"({"LevelId": ")" + level + R"(", "AutoplaySkillLevel": 1, "LevelDifficulty": 1, "Seed": )" +
           std::to_string(seed) + R"(, "TimesToPlay": )" + std::to_string(times) + "}";
}

// The Normal skill as the game's configuration has it, scoring every popped entity alike.
inline kq::qb::bubbleshooter::autoplay::AutoplayConfiguration BotConfiguration() {
    namespace autoplay = kq::qb::bubbleshooter::autoplay;
    autoplay::AutoplayConfiguration configuration;
    autoplay::AutoplaySettings normal;
    normal.autoplaySkillLevel = autoplay::AutoplaySkillLevel::Normal;
    normal.shotAngleStep = 2.0f;
    normal.additionalVisibleRows = 1;
    normal.shotSelectionScorePercentRange = {80.0f, 100.0f};
    configuration.settings.push_back(normal);
    for (const auto mode : {kq::qb::GameModeType::PopAll, kq::qb::GameModeType::TimeAttack}) {
        autoplay::AutoplayGameModeSettings settings;
        settings.gameMode = mode;
        settings.entityScoreConfig.defaultScore = 1;
        configuration.gameModeSettings.push_back(settings);
    }
    return configuration;
}

// Writes the task (its levels inline) into the process's folder and plays its jobs as the runner
// does (with the session's options); `afterPlay` (when set) sees each play's outcome as it ends.
inline std::vector<kq::qb::bubbleshooter::autoplay::AutoplayJobReport> PlayTask(
    GameProcess& game, const kq::qb::bubbleshooter::autoplay::AutoplayConfiguration& configuration,
    const std::vector<std::string>& levels, const std::string& jobs,
    const std::function<void(const kq::qb::bubbleshooter::autoplay::AutoplayPlayOutcome&)>& afterPlay = {},
    const kq::qb::bubbleshooter::autoplay::LevelPlayOptions& playOptions = {}) {
    namespace bs = kq::qb::bubbleshooter;
    namespace autoplay = bs::autoplay;
    std::string models;
    for (const auto& level : levels) models += (models.empty() ? "" : ",") + level;
    const std::string path = game.folder.Path() + "/task.json";
    std::ofstream(path) << R"({"LevelModels": [)" << models << R"(], "Jobs": [)" << jobs << "]}";
    bs::BubbleShooterStandaloneManager manager;
    manager.ReadArguments({std::string("autoplayTask=") + path});
    std::string error;
    const auto toPlay = manager.Jobs(autoplay::AutoplaySkillLevel::Normal, 1, error);
    if (toPlay.empty()) engine::Log::Error("nothing to play: " + error);
    autoplay::LevelPlaySession session(*game.project, game.loop, manager, playOptions);
    autoplay::AutoplayJobRunner runner(configuration, [&](const autoplay::AutoplayPlayRequest& request) {
        auto outcome = session.Play(request);
        if (afterPlay) afterPlay(outcome);
        return outcome;
    });
    return runner.Run(toPlay, manager);
}

}  // namespace e2e
