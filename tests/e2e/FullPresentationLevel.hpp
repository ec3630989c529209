#pragma once
// A level of the game's full presentation (its board replay, effects and views) in an end-to-end
// game process, the level given by the test as level-model text, booted to the player's turn, with
// a scripted finger and a count of the board replay's playbacks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "apps/installers/LevelSceneBindings.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"
#include "tests/e2e/AutoplayLevels.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace e2e {

inline std::shared_ptr<const kq::qb::level::LevelModel> ModelOf(const std::string& json) {
    auto model = kq::qb::level::LevelModel::FromJson(json);
    return model ? std::make_shared<const kq::qb::level::LevelModel>(std::move(*model)) : nullptr;
}

// A fixture level file's text (tests/fixtures/level/commons_levels/NAME.json).
inline std::string FixtureLevelText(const std::string& name) {
    std::ifstream file(FixtureContent() / "commons_levels" / (name + ".json"));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The launcher shoots colour 1. Row 0 is 2 1 1 2 2; below it (1, 1) of colour 2 hangs only from the
// pair (1, 0)-(2, 0), so a shot that pops the pair drops it. Row 2 of colour 2 hangs from row 1's
// (3, 1) and (2, 1) of colour 1, which a later shot can pop.
inline std::string HangingClusterLevel() {
    InlineLevel level{"cluster", 1, {1}, 6, {}};
    const int rowZero[] = {2, 1, 1, 2, 2};
    for (int x = 0; x < 5; ++x) level.bubbles.push_back({rowZero[x], x, 0});
    level.bubbles.push_back({2, 1, 1});
    level.bubbles.push_back({1, 2, 1});
    level.bubbles.push_back({1, 3, 1});
    level.bubbles.push_back({2, 3, 2});
    level.rows = 4;
    return level.Json();
}

// The fixture content with the game's own replay configurations packed beside it: the step order,
// the chain steps' times and the effects' delays (the fixtures' views stay bare stand-ins).
inline ProcessOptions FixturesWithReplayContent() {
    ProcessOptions options;
    options.gameContent = {"commons_config/RackAnimationConfiguration.json",
                           "commons_config/PreChainReactionConfiguration.json",
                           "commons_config/VfxManagerConfiguration.json"};
    return options;
}

struct FullPresentationLevel {
    explicit FullPresentationLevel(ProcessOptions options = FixturesWithReplayContent()) : game(std::move(options)) {
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Full;
    }
    ~FullPresentationLevel() {
        if (animations != nullptr && LevelUp()) animations->RackAnimationFinished().Remove(this);
    }
    FullPresentationLevel(const FullPresentationLevel&) = delete;
    FullPresentationLevel& operator=(const FullPresentationLevel&) = delete;

    void Boot(const std::string& json) {
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        model = ModelOf(json);
        ASSERT_NE(model, nullptr);
        levels = std::make_unique<OneLevel>(model);
        level = game.EnterLevelAndWaitForPlay(levels.get());
        ASSERT_NE(level, nullptr);
        animations = dynamic_cast<kq::qb::bubbleshooter::animation::RackAnimationsManager*>(
            &level->Resolve<kq::qb::bubbleshooter::IRackAnimationsManager>());
        ASSERT_NE(animations, nullptr) << "the full presentation's replay is bound, not the instant one";
        animations->RackAnimationFinished().Add(this, [this] { ++playbacks; });
    }
    bool LevelUp() { return level != nullptr && game.Level() == level; }

    // Aims at the cell and runs frames until the level waits for the player again; false when the
    // scene ended or the frames ran out.
    bool Shoot(engine::Vector2Int cell) {
        if (!finger.AimAt(*level, cell)) return false;
        bool left = false;
        const bool back = game.RunUntil(
            [&] {
                if (!LevelUp()) return true;
                const std::string state = CurrentStateName(*level);
                if (state != "UserInteractionState") left = true;
                return left && state == "UserInteractionState";
            },
            1800);
        finger.Lift();
        if (!LevelUp()) {
            ADD_FAILURE() << "the level scene ended";
            return false;
        }
        if (!back) ADD_FAILURE() << "the level did not come back to the player; it is in " << CurrentStateName(*level);
        return back;
    }
    // Aims at the cell and runs frames until a playback has ended and the board replay is idle
    // again; false when none ended within the frames or the level ended.
    bool ShootAndWaitForPlayback(engine::Vector2Int cell) {
        const int before = playbacks;
        if (!finger.AimAt(*level, cell)) return false;
        const bool ended =
            game.RunUntil([&] { return !LevelUp() || (playbacks > before && !animations->IsPlaying()); }, 1800);
        finger.Lift();
        return ended && LevelUp();
    }

    GameProcess game;
    std::shared_ptr<const kq::qb::level::LevelModel> model;
    std::unique_ptr<OneLevel> levels;
    di::Container* level = nullptr;
    kq::qb::bubbleshooter::animation::RackAnimationsManager* animations = nullptr;
    int playbacks = 0;
    Finger finger;
};

}  // namespace e2e
