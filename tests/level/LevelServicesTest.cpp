// Funnels, level selection with wrap and cache, and seeds, over small level and funnel files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"
#include "level/config/LevelConfigurationRegistration.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/Log.hpp"

using namespace kq::qb::level;
using kq::lib::BuildEnvironment;

namespace {

using leveltest::Classes;
using leveltest::FakeAssets;
using FakeConfigs = boardtest::FakeConfigurationSource;

// A base class is built before the members of the fixture and destroyed after them, so the bus,
// with its signal declared, outlives the selection service that is given it.
struct ProjectBus {
    ProjectBus() { bus.DeclareSignal<LevelCompleteSignal>(); }
    di::SignalBus bus;
};

// Holds three funnels and five levels as JSON text in memory. A test may change the texts or the
// configuration data and call Start again to get fresh services over the changed files.
struct LevelServices : ::testing::Test, ProjectBus {
    LevelServices() {
        assets.texts["main"] = R"({"Id": "main", "Name": "Main", "Levels": ["l0", "l1", "l2", "l3", "l4"]})";
        assets.texts["dev"] = R"({"Id": "dev", "Name": "Dev", "Levels": ["l4"]})";
        assets.texts["empty"] = R"({"Id": "empty", "Name": "Empty", "Levels": []})";
        for (int i = 0; i < 5; ++i) {
            const std::string id = "l" + std::to_string(i);
            // RowCount is 10 plus the level's number, so a loaded model tells which level it came
            // from: 12 rows mean l2.
            assets.texts[id] = R"({"Id": ")" + id + R"(", "RowCount": )" + std::to_string(10 + i) + "}";
        }
        // Replaces the valid text written by the loop with one that does not parse, so this must
        // stay after the loop. The level is still listed in the main funnel.
        assets.texts["l3"] = "{ broken";
        configs.data["KQ.QB.Level.FunnelsConfiguration"] = R"({"standardId": "main"})";
        // The entry for dev stands second on purpose: builds that prefer it must find it by its
        // funnelType, not by its place in the list. No text exists for the funnel named event.
        configs.data["KQ.QB.Level.FunnelConfiguration"] =
            R"({"funnels": [{"funnelType": 2, "funnelId": "event"}, {"funnelType": 1, "funnelId": "dev"}]})";
    }
    // Replaces both services, so nothing cached by an earlier call survives. The result is read as
    // soon as StartLoading returns, which relies on its callbacks running within the call. The
    // failure text is not reset, so after a success it may still hold an older message.
    bool Start(BuildEnvironment environment) {
        funnels = std::make_unique<FunnelService>(configs, assets, Classes(), [environment] { return environment; });
        bool ok = false;
        funnels->StartLoading([&] { ok = true; }, [&](const std::string& message) { failure = message; });
        selection = std::make_unique<LevelSelectionService>(*funnels, assets, bus);
        return ok;
    }
    engine::CaptureLogSink log;
    FakeAssets assets;
    FakeConfigs configs;
    // Members are destroyed in reverse order: the selection goes before the funnels it refers to,
    // and the funnels before the configurations and assets they were built from.
    std::unique_ptr<FunnelService> funnels;
    std::unique_ptr<LevelSelectionService> selection;
    std::string failure;
};

}  // namespace

TEST_F(LevelServices, StoreBuildsKeepTheConfiguredFunnelOthersPreferTheDeveloperChoice) {
    struct Case { BuildEnvironment environment; const char* expected; };
    for (const Case& c : {Case{BuildEnvironment::Store, "main"}, Case{BuildEnvironment::QA, "dev"},
                          Case{BuildEnvironment::Development, "dev"}}) {
        ASSERT_TRUE(Start(c.environment));
        EXPECT_EQ(funnels->StandardFunnel()->Id, c.expected);
    }
    // The log is not cleared between the cases, so this line may come from either of the two
    // builds that chose dev.
    EXPECT_TRUE(log.Contains("Standard funnel: Dev (dev) with 1 Levels.", engine::LogLevel::Info));
    EXPECT_EQ(funnels->LoadingMessage(), "Loading levels...");
    // The developer's funnel does not load: fall back to the configured one.
    assets.texts.erase("dev");
    ASSERT_TRUE(Start(BuildEnvironment::QA));
    EXPECT_EQ(funnels->StandardFunnel()->Id, "main");
    // No funnel at all fails the start-up.
    configs.data.erase("KQ.QB.Level.FunnelConfiguration");
    assets.texts.erase("main");
    // With the developer's entry and the text of main both gone, neither source can supply a
    // funnel.
    EXPECT_FALSE(Start(BuildEnvironment::Store));
    EXPECT_EQ(failure, "Failed loading the levels funnel.");
    EXPECT_EQ(funnels->StandardFunnel(), nullptr);
}

TEST_F(LevelServices, OnlyLoadedFunnelsAreCached) {
    ASSERT_TRUE(Start(BuildEnvironment::Store));
    EXPECT_EQ(funnels->GetFunnel(""), nullptr);
    EXPECT_EQ(funnels->GetFunnel("late"), nullptr);
    EXPECT_TRUE(log.Contains("Failed loading funnel model for funnelId: late"));
    assets.texts["late"] = R"({"Id": "late", "Levels": ["l0"]})";
    ASSERT_NE(funnels->GetFunnel("late"), nullptr);
    funnels->GetFunnel("late");
    // One read for the miss and one for the load after the text appeared. The last call is
    // answered from the cache, while the miss was not remembered.
    EXPECT_EQ(assets.reads["late"], 2);
}

TEST_F(LevelServices, IndexesOutsideTheFunnelWrapAndAreLogged) {
    ASSERT_TRUE(Start(BuildEnvironment::Store));
    struct Case { int index; int row; };
    // The row shows where an index lands among five levels: 5 wraps to l0 and 7 to l2. Negative
    // indexes do not count from the end: -1 and -6 both give l1, the size of the remainder after
    // dividing by five, and not l4 with its 14 rows.
    for (const Case& c : {Case{-1, 11}, Case{5, 10}, Case{7, 12}, Case{-6, 11}, Case{2, 12}}) {
        // Without this, an error logged for one case could be mistaken for the error of a later
        // one.
        log.Clear();
        const auto level = selection->GetLevelModel(c.index);
        ASSERT_NE(level, nullptr) << c.index;
        EXPECT_EQ(level->RowCount, c.row) << c.index;
        EXPECT_EQ(log.Contains("Funnel main doesn't have level " + std::to_string(c.index), engine::LogLevel::Error),
                  c.index != 2);
    }
    // An empty funnel gives no level and no division by zero.
    EXPECT_EQ(selection->GetLevelModel("empty", 0), nullptr);
    EXPECT_TRUE(log.Contains("Funnel empty does not have any valid level."));
}

TEST_F(LevelServices, CacheIsRefreshedAfterAWinAndKeptAfterALoss) {
    ASSERT_TRUE(Start(BuildEnvironment::Store));
    const auto first = selection->GetLevelModel(1);
    EXPECT_EQ(selection->GetLevelModel(1), first);  // a loss or retry: the same object
    EXPECT_EQ(assets.reads["l1"], 1);
    // The signal carries the level's id, and firing it drops the cached model, so the next request
    // reads the text again.
    bus.Fire<LevelCompleteSignal>("l1");
    const auto again = selection->GetLevelModel(1);
    EXPECT_NE(again, first);
    EXPECT_EQ(assets.reads["l1"], 2);
    // A failed load is remembered as an empty entry.
    EXPECT_EQ(selection->GetLevelModel(3), nullptr);
    EXPECT_EQ(selection->GetLevelModel(3), nullptr);
    // The second request for the broken level returns null without another read. Levels differ
    // here from funnels, whose failed loads are tried again.
    EXPECT_EQ(assets.reads["l3"], 1);
    EXPECT_TRUE(log.Contains("Error loading asset for levelId l3: "));
}

TEST_F(LevelServices, FunnelSizes) {
    ASSERT_TRUE(Start(BuildEnvironment::Store));
    EXPECT_EQ(selection->GetFunnelSize(), 5);
    EXPECT_EQ(selection->GetFunnelSize("dev"), 1);
    // A funnel that cannot be loaded and one without levels both report -1, so a caller does not
    // receive zero as a size to divide by.
    EXPECT_EQ(selection->GetFunnelSize("nope"), -1);
    EXPECT_EQ(selection->GetFunnelSize("empty"), -1);
    EXPECT_TRUE(log.Contains("Funnel empty does not have any valid level."));
}

TEST(SeedProviderService, SeedsRepeatAndTickSeededPlaysDiffer) {
    int tick = 1000;
    // The tick grows by 17 with each call, so two generators seeded from it one after the other
    // start from different seeds.
    SeedProviderService seeded([&] { return tick += 17; });
    seeded.Initialize({42});
    EXPECT_TRUE(seeded.HasSeeds());
    EXPECT_EQ(seeded.CurrentSeed(), 42);
    kq::lib::SubtractiveRandom reference(42);
    const int expected = reference.Next();
    EXPECT_EQ(seeded.CreateRandomizer(true)->Next(), expected);
    // A second randomizer starts again from the seed instead of carrying on the first one's
    // sequence, so both give the same first number.
    EXPECT_EQ(seeded.CreateRandomizer(true)->Next(), expected);

    SeedProviderService unseeded([&] { return tick += 17; });
    unseeded.Initialize({});
    EXPECT_FALSE(unseeded.HasSeeds());
    EXPECT_EQ(unseeded.GetRandomSeed(), -1);
    EXPECT_NE(unseeded.CreateRandomizer(true)->Next(), unseeded.CreateRandomizer(true)->Next());

    unseeded.OverrideSeed(7);
    EXPECT_EQ(unseeded.CurrentSeed(), 7);
    // The literal pins the first draw for seed 7. The check for seed 42 compares with
    // SubtractiveRandom itself and would not notice a change in that generator.
    EXPECT_EQ(unseeded.CreateRandomizer(true)->Next(), 822959691);

    // The pick among several seeds follows the tick-seeded generator.
    SeedProviderService several([] { return 0; });
    several.Initialize({10, 20, 30, 40, 50, 60});
    EXPECT_EQ(several.CurrentSeed(), 50);  // seed 0 draws Next(0, 6) = 4 first
}

#include "level/config/BubbleColorConfiguration.hpp"
#include "level/config/GameModesConfiguration.hpp"

TEST(LevelConfigurations, DefaultsAndFirstEntryLookups) {
    using namespace kq::qb::bubbleshooter;
    GameModeConfiguration fresh;
    // A configuration built without JSON carries -1 for both the background index and the scroll
    // speed, which tells an unset value from a real zero.
    EXPECT_EQ(fresh.BackgroundConfigIndex(), -1);
    EXPECT_EQ(fresh.RackViewConfig().RackScrollSpeedOverride(), -1.0f);
    const auto modes = kq::lib::serialization::JsonRecord::FromJson<GameModesConfiguration>(R"({"gameModeConfigurations": [
        {"gameModeType": 3, "backgroundConfigIndex": 2}, {"gameModeType": 3, "backgroundConfigIndex": 5},
        {"gameModeType": 1, "rackViewConfig": {"rackScrollSpeedOverride": 4.5}}]})");
    ASSERT_TRUE(modes.has_value());
    // Two entries share type 3, and the first in file order wins, so the index is 2 and not 5.
    EXPECT_EQ(modes->GetConfiguration(kq::qb::GameModeType::EscortMode)->BackgroundConfigIndex(), 2);
    EXPECT_EQ(modes->GetConfiguration(kq::qb::GameModeType::PopAll)->RackViewConfig().RackScrollSpeedOverride(), 4.5f);
    // A mode that is not listed gives an empty result, not a default configuration.
    EXPECT_FALSE(modes->GetConfiguration(kq::qb::GameModeType::TimeAttack).has_value());

    BubbleColorConfigurationCollection colours;
    colours.bubbleColorConfigurations.push_back({kq::lib::rack::BubbleColor::Color2, {1, 0, 0, 1}, {}, {}, {}});
    EXPECT_TRUE(colours.GetBubbleColorConfig(kq::lib::rack::BubbleColor::Color2).has_value());
    EXPECT_FALSE(colours.GetBubbleColorConfig(kq::lib::rack::BubbleColor::Color3).has_value());

    FunnelConfiguration none;
    EXPECT_FALSE(none.GetFunnelId(FunnelType::Standard).has_value());
    EXPECT_NE(Classes().Find("KQ.QB.BubbleShooter.GameModesConfiguration"), nullptr);
}
