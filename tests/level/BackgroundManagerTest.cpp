// The level background: which background a mode gets, and the stack of pieces built for a board's
// height with the seeded generator, over a recording section factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/presentation/BackgroundManager.hpp"
#include "level/presentation/ShaderGlobals.hpp"
#include "platform/engine/Log.hpp"
#include "tests/level/ScoreFixture.hpp"

namespace backgroundtest {

using kq::qb::GameModeType;
using kq::qb::bubbleshooter::BackgroundConfig;
using kq::qb::bubbleshooter::BackgroundManager;
using kq::qb::bubbleshooter::BackgroundManagerConfiguration;
using kq::qb::bubbleshooter::GameModeConfiguration;
using kq::qb::bubbleshooter::GameModesConfiguration;
using kq::qb::bubbleshooter::Section;

// Heights are compared exactly. That works because the expected positions are sums of small whole
// numbers, which a float holds without rounding.
struct Placed {
    std::string prefab;
    float height;
    bool operator==(const Placed&) const = default;
};

// Stands in for the real section factory and keeps the calls in order, so a test can compare the
// whole stack at once. Each section must be placed on the vertical axis, with x and z at 0.
class Sections final : public kq::qb::bubbleshooter::IBackgroundSectionFactory {
public:
    void InstantiateSection(const std::string& prefab, engine::Vector3 position) override {
        EXPECT_EQ(position.x, 0.0f);
        EXPECT_EQ(position.z, 0.0f);
        placed.push_back({prefab, position.y});
    }
    std::vector<Placed> placed;
};

// Answers every draw with a fixed value and records the ranges asked for.
class FixedRandom final : public kq::lib::IRandom {
public:
    // The value is not clamped to the requested range, so a test has to pick one that is a valid
    // index for the list being drawn from.
    explicit FixedRandom(int value) : value_(value) {}
    int Next() override { return value_; }
    int Next(int minValue, int maxValue) override {
        // The range is kept so that tests can tell a drawn index from a configured one, and check
        // that no draw took place at all.
        ranges.emplace_back(minValue, maxValue);
        return value_;
    }
    double NextDouble() override { return 0.0; }
    std::vector<std::pair<int, int>> ranges;

private:
    int value_;
};

// Ground 2 high, middle pieces 3 and 1 high, top 2 high.
BackgroundConfig Simple(const std::string& name) {
    // The name prefixes each prefab and the matcap, so a recorded section also reveals which
    // background it came from.
    BackgroundConfig b;
    b.configName = name;
    b.matcap = name + "Matcap";
    b.groundPrefabs = {{2.0f, name + "Ground"}};
    b.midPrefabs = {{3.0f, name + "MidA"}, {1.0f, name + "MidB"}};
    b.topPrefabs = {{2.0f, name + "Top"}};
    return b;
}

// Entries keep their order. A background index of -1 asks for a random background.
GameModesConfiguration Modes(std::vector<std::pair<GameModeType, int>> entries) {
    GameModesConfiguration modes;
    for (auto [type, index] : entries) {
        GameModeConfiguration mode;
        mode.gameModeType = type;
        mode.backgroundConfigIndex = index;
        modes.gameModeConfigurations.push_back(mode);
    }
    return modes;
}

// Holds the collaborators of one manager. The configuration is filled in the constructor while the
// manager is made later by Manager(), so a test can edit the backgrounds in between. The manager
// is declared last and so destroyed before the objects it was given.
struct Scene {
    explicit Scene(GameModesConfiguration m, int randomValue = 0) : modes(std::move(m)), random(randomValue) {
        configuration.backgrounds = {Simple("forest"), Simple("cave"), Simple("beach")};
    }
    // Sets the mode before the manager is built and initialised, because the background is chosen
    // from it. A second call would replace the manager and leave the earlier reference dangling.
    BackgroundManager& Manager(GameModeType type) {
        progress.level->GameModeModel.GameModeType = type;
        manager = std::make_unique<BackgroundManager>(configuration, modes, progress, sections, globals, random);
        manager->Initialize();
        return *manager;
    }

    engine::CaptureLogSink log;
    BackgroundManagerConfiguration configuration;
    GameModesConfiguration modes;
    leveltest::FixedLevelProvider progress;
    Sections sections;
    kq::qb::bubbleshooter::ShaderGlobals globals;
    FixedRandom random;
    std::unique_ptr<BackgroundManager> manager;
};

// The random source answers 1, an index that none of the configured entries uses, so a result of 1
// can only come from a draw. A missing None entry falls back to PopAll's, while other modes
// without an entry fall back to a draw.
TEST(BackgroundManager, TheModesIndexChoosesTheBackgroundAndMinusOneDrawsFromTheSharedSource) {
    struct Case {
        const char* name;
        std::vector<std::pair<GameModeType, int>> modes;
        GameModeType type;
        int expected;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"fixed index", {{GameModeType::TimeAttack, 2}, {GameModeType::PopAll, -1}}, GameModeType::TimeAttack, 2, false},
        {"any background", {{GameModeType::TimeAttack, 2}, {GameModeType::PopAll, -1}}, GameModeType::PopAll, 1, true},
        {"None without an entry uses PopAll's", {{GameModeType::PopAll, 0}}, GameModeType::None, 0, false},
        {"None's own entry", {{GameModeType::None, 2}, {GameModeType::PopAll, 0}}, GameModeType::None, 2, false},
        {"a mode without an entry is drawn", {{GameModeType::PopAll, 0}}, GameModeType::EscortMode, 1, true},
    };
    for (const auto& c : cases) {
        Scene scene(Modes(c.modes), 1);
        EXPECT_EQ(scene.Manager(c.type).CurrentBackgroundIndex(), c.expected) << c.name;
        if (c.drawn) {
            // Exactly one draw, over indices 0 to 2: the upper bound of 3, the number of
            // backgrounds, is exclusive.
            EXPECT_EQ(scene.random.ranges, (std::vector<std::pair<int, int>>{{0, 3}})) << c.name;
        } else {
            EXPECT_TRUE(scene.random.ranges.empty()) << c.name;
        }
    }
    // With no entries at all the manager still initialises, and the warning names the mode.
    Scene scene(Modes({}), 1);
    scene.Manager(GameModeType::CritterRescue);
    EXPECT_TRUE(scene.log.Contains("No game mode configuration for CritterRescue", engine::LogLevel::Warning));
}

// A pass places both middle pieces, 4 high together, while the current height is below the board
// height minus the top's 2. For 8.5 the limit is 6.5: heights 2 and 6 each start a pass, and 10
// takes the top. For 8 the limit is 6, so 6 ends it after one pass. For 5 the pass started at 2 is
// still finished, although the top then begins above the board height.
TEST(BackgroundManager, MiddlePassesAreWholeUntilTheTopFitsUnderTheBoardHeight) {
    struct Case {
        float rackHeight;
        std::vector<Placed> expected;
    };
    const std::vector<Case> cases = {
        {3.0f, {{"caveGround", 0}, {"caveTop", 2}}},
        {4.0f, {{"caveGround", 0}, {"caveTop", 2}}},  // 2 < 4 - 2 is false: no middle pass
        {5.0f, {{"caveGround", 0}, {"caveMidA", 2}, {"caveMidB", 5}, {"caveTop", 6}}},
        {8.0f, {{"caveGround", 0}, {"caveMidA", 2}, {"caveMidB", 5}, {"caveTop", 6}}},
        {8.5f, {{"caveGround", 0}, {"caveMidA", 2}, {"caveMidB", 5}, {"caveMidA", 6}, {"caveMidB", 9}, {"caveTop", 10}}},
    };
    for (const auto& c : cases) {
        Scene scene(Modes({{GameModeType::PopAll, 1}}));
        scene.Manager(GameModeType::PopAll).ShowBackground(c.rackHeight, 0);
        EXPECT_EQ(scene.sections.placed, c.expected) << "board height " << c.rackHeight;
        EXPECT_EQ(scene.globals.GetGlobalTexture("_GlobalMatCapTex"), "caveMatcap");
        // The shader utility's property must lead to the same global as the plain name.
        EXPECT_EQ(scene.globals.GetGlobalTexture(kq::lib::utils::ShaderUtils::GlobalMatCapTex()), "caveMatcap");
    }
}

// Pieces are 1 high and the board height is 1, so after the ground the test 1 < 0 fails and no
// middle piece gets in between. Five grounds and seven tops give the two draws different ranges.
TEST(BackgroundManager, GroundAndTopAreTheSeededGeneratorsFirstAndSecondDraws) {
    for (int seed : {0, 1, 42, 977}) {
        Scene scene(Modes({{GameModeType::PopAll, 0}}));
        // Edited before Manager() builds and initialises the manager.
        auto& forest = scene.configuration.backgrounds[0];
        forest.groundPrefabs = {{1, "g0"}, {1, "g1"}, {1, "g2"}, {1, "g3"}, {1, "g4"}};
        forest.topPrefabs = {{1, "t0"}, {1, "t1"}, {1, "t2"}, {1, "t3"}, {1, "t4"}, {1, "t5"}, {1, "t6"}};
        auto& manager = scene.Manager(GameModeType::PopAll);
        manager.ShowBackground(1.0f, seed);
        // Showing again with the same seed repeats the same picks and starts again from height 0,
        // so the generator does not carry on from the first call.
        manager.ShowBackground(1.0f, seed);

        // Drawn in the manager's order, ground before top. Swapping these two lines would give
        // each list the other's position in the sequence.
        kq::lib::SubtractiveRandom reference(seed);
        const int ground = reference.Next(0, 5);
        const int top = reference.Next(0, 7);
        const std::vector<Placed> once = {{"g" + std::to_string(ground), 0}, {"t" + std::to_string(top), 1}};
        std::vector<Placed> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(scene.sections.placed, twice) << "seed " << seed << ": the same stack every time";
    }
}

// Three broken configurations: middle pieces without height, an index beyond the list, and a
// missing top. Each is reported as an error and the call returns.
TEST(BackgroundManager, BadBackgroundsLogInsteadOfLoopingOrReadingPastTheList) {
    {
        Scene scene(Modes({{GameModeType::PopAll, 0}}));
        // A piece 0 high never raises the stack: the height would stay at 2, below the limit of
        // 48, for good. One pass is placed, then the error is logged and the top goes on at 2.
        scene.configuration.backgrounds[0].midPrefabs = {{0.0f, "flat"}};
        scene.Manager(GameModeType::PopAll).ShowBackground(50.0f, 0);
        EXPECT_EQ(scene.sections.placed,
                  (std::vector<Placed>{{"forestGround", 0}, {"flat", 2}, {"forestTop", 2}}));
        EXPECT_TRUE(scene.log.Contains("no middle sections of positive height", engine::LogLevel::Error));
    }
    {
        Scene scene(Modes({{GameModeType::PopAll, 7}}));
        scene.Manager(GameModeType::PopAll).ShowBackground(10.0f, 0);
        EXPECT_TRUE(scene.sections.placed.empty());
        // The matcap stays unset as well, so a bad index leaves the shader globals alone.
        EXPECT_FALSE(scene.globals.GetGlobalTexture("_GlobalMatCapTex").has_value());
        EXPECT_TRUE(scene.log.Contains("No background at index 7", engine::LogLevel::Error));
    }
    {
        Scene scene(Modes({{GameModeType::PopAll, 0}}));
        scene.configuration.backgrounds[0].topPrefabs.clear();
        scene.Manager(GameModeType::PopAll).ShowBackground(10.0f, 0);
        // Not even the ground is placed, so the lists are checked before the first section is
        // built.
        EXPECT_TRUE(scene.sections.placed.empty());
        EXPECT_TRUE(scene.log.Contains("at least one ground and one top", engine::LogLevel::Error));
    }
}

}  // namespace backgroundtest

namespace backgroundtest {

// Builds the manager through the container instead of through Scene::Manager(). No IRandom is
// bound, and the configured index 2 needs no draw.
TEST(BackgroundManager, IsMadeByTheContainerFromItsBoundCollaborators) {
    Scene scene(Modes({{GameModeType::PopAll, 2}}));
    di::Container container;
    container.Bind<BackgroundManagerConfiguration>().FromInstance(scene.configuration);
    container.Bind<GameModesConfiguration>().FromInstance(scene.modes);
    container.Bind<kq::qb::level::IFunnelProgressProvider>().FromInstance(scene.progress);
    container.Bind<kq::qb::bubbleshooter::IBackgroundSectionFactory>().FromInstance(scene.sections);
    container.Bind<kq::qb::bubbleshooter::IShaderGlobals>().FromInstance(scene.globals);
    // A single instance behind both the class and its interfaces: the object initialised through
    // BackgroundManager is the one that ShowBackground reaches through IBackgroundManager.
    container.BindInterfacesAndSelfTo<BackgroundManager>().AsSingle();

    container.Resolve<BackgroundManager>().Initialize();
    container.Resolve<kq::qb::bubbleshooter::IBackgroundManager>().ShowBackground(3.0f, 0);
    // At board height 3 the test 2 < 1 fails, so the top sits directly on the ground.
    EXPECT_EQ(scene.sections.placed, (std::vector<Placed>{{"beachGround", 0}, {"beachTop", 2}}));
}

}  // namespace backgroundtest
