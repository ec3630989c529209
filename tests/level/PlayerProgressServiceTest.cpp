// The main sequence as level provider (current level from the statistics, wrap, funnel end, the
// challenge's modifier only, kept level results) and the player's difficulty override.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/fsm/IFSMModifier.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/progress/PlayerSkillService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/Log.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"

namespace {

using namespace kq::qb::level;
namespace lb = kq::lib::backend;
using Results = kq::lib::bubbleshooter::signals::LevelResultsSignal;

// Statistics set by the test.
struct FakeStatistics final : lb::IPlayerStatisticsService {
    // An unset level reads as 0, the first level, and so does every other statistic.
    int GetStatisticValue(lb::PlayerStatistic statistic) const override {
        return statistic == lb::PlayerStatistic::TitleLevelNumber ? titleLevel.value_or(0) : 0;
    }
    // Updates are dropped, so the level changes only when a test assigns titleLevel.
    void UpdateStatistics(const std::optional<std::vector<lb::StatisticValue>>&) override {}
    std::optional<int> titleLevel;
};

// Modifier classes standing in for the scheduled challenge's, one derived from it, and an event's.
struct FakeModifier : kq::lib::fsm::IFSMModifier {
    // The machine goes back unchanged because the tests look only at which modifier objects are
    // selected, never at what they do.
    kq::lib::fsm::FiniteStateMachine& ModifyGameFlow(kq::lib::fsm::FiniteStateMachine& machine, di::Container&) override {
        return machine;
    }
};
struct ChallengeModifier : FakeModifier {};
// Tells an exact class comparison from an "is a" check: a dynamic_cast to ChallengeModifier would
// accept this one too.
struct DerivedChallengeModifier final : ChallengeModifier {};
struct EventModifier final : FakeModifier {};

// The project bus with the signals the services below subscribe to.
struct ProjectBus {
    // Both signals are declared in the constructor, so they exist before a service built on this
    // bus can subscribe.
    ProjectBus() {
        bus.DeclareSignal<LevelCompleteSignal>();
        bus.DeclareSignal<Results>();
    }
    di::SignalBus bus;
};

// The bus is a base rather than a member because bases are built before members and destroyed
// after them. The selection service, which is given the bus, therefore never outlives it.
class PlayerProgressServiceTest : public ::testing::Test, protected ProjectBus {
protected:
    // Sets up a funnel "main" of three levels, l0 to l2, with row counts 10 to 12. The texts and
    // the configuration must be in place before StartLoading, which comes last for that reason.
    PlayerProgressServiceTest() {
        assets.texts["main"] = R"({"Id": "main", "Name": "Main", "Levels": ["l0", "l1", "l2"]})";
        for (int i = 0; i < 3; ++i) {
            const std::string id = "l" + std::to_string(i);
            assets.texts[id] = R"({"Id": ")" + id + R"(", "RowCount": )" + std::to_string(10 + i) + "}";
        }
        configs.data["KQ.QB.Level.FunnelsConfiguration"] = R"({"standardId": "main"})";
        funnels.StartLoading([] {}, [](const std::string&) {});
    }

    // Returns the service on the heap so that a test can end its life early and look at what
    // remains. Leaving out the challenge stands for a game that has none.
    std::unique_ptr<PlayerProgressService> Make(std::optional<kq::lib::registry::TypeId> challenge = std::nullopt) {
        return std::make_unique<PlayerProgressService>(bus, statistics, selection, challenge);
    }

    engine::CaptureLogSink log;
    leveltest::FakeAssets assets;
    boardtest::FakeConfigurationSource configs;
    // Declaration order matters from here: funnels is built from configs and assets, and selection
    // from funnels, so each must come after what it uses.
    FunnelService funnels{configs, assets, leveltest::Classes(), [] { return kq::lib::BuildEnvironment::Store; }};
    LevelSelectionService selection{funnels, assets, bus};
    FakeStatistics statistics;
};

TEST_F(PlayerProgressServiceTest, TheCurrentLevelIsTheStatisticAndItsModelWrapsPastTheFunnelEnd) {
    const auto progress = Make();
    EXPECT_EQ(selection.ProgressProvider(), progress.get());
    // The funnel has 3 levels, so the model is the one at level % 3: 3 gives l0 and 7 gives l1.
    // CurrentLevel itself is not wrapped, and the end counts as reached from level 3 on.
    const struct {
        std::optional<int> titleLevel;
        int current;
        const char* levelId;
        bool atEnd;
    } cases[] = {{std::nullopt, 0, "l0", false}, {1, 1, "l1", false}, {2, 2, "l2", false},
                 {3, 3, "l0", true},             {7, 7, "l1", true}};
    for (const auto& c : cases) {
        statistics.titleLevel = c.titleLevel;
        EXPECT_EQ(progress->CurrentLevel(), c.current);
        const auto model = progress->CurrentLevelModel();
        ASSERT_NE(model, nullptr) << c.current;
        EXPECT_EQ(model->Id, c.levelId) << c.current;
        EXPECT_EQ(progress->HasReachedFunnelEnd(), c.atEnd) << c.current;
    }
    // The id the local backend compares a win with is the same wrapped level, read without loading it.
    assets.reads.clear();
    EXPECT_EQ(selection.GetLevelId(7), "l1");
    // The loop above already asked for the model of l1, so without clearing the counts this could
    // not show that GetLevelId alone loads nothing.
    EXPECT_EQ(assets.reads["l1"], 0);
}

TEST_F(PlayerProgressServiceTest, WithoutAStandardFunnelThereIsNoLevelAndEveryLevelIsPastTheEnd) {
    // The configuration still names "main" but its text is gone. A second funnel service is needed
    // because the fixture's own has already loaded it.
    assets.texts.erase("main");
    FunnelService noFunnels{configs, assets, leveltest::Classes(), [] { return kq::lib::BuildEnvironment::Store; }};
    noFunnels.StartLoading([] {}, [](const std::string&) {});
    LevelSelectionService noSelection{noFunnels, assets, bus};
    PlayerProgressService progress(bus, statistics, noSelection);
    EXPECT_EQ(progress.CurrentLevelModel(), nullptr);
    // The level statistic is unset and reads 0, so even the first level counts as past the end of
    // a missing funnel.
    EXPECT_TRUE(progress.HasReachedFunnelEnd());
    EXPECT_EQ(noSelection.GetLevelId(0), std::nullopt);
}

TEST_F(PlayerProgressServiceTest, OnlyModifiersOfExactlyTheChallengesClassApplyInTheirOrder) {
    const auto challengeA = std::make_shared<ChallengeModifier>();
    const auto challengeB = std::make_shared<ChallengeModifier>();
    // Mixes the two wanted modifiers with one of another class, one of a derived class and a null
    // entry, all of which must be left out without disturbing the order of A and B.
    const IFunnelProgressProvider::Modifiers active{std::make_shared<EventModifier>(), challengeA,
                                                    std::make_shared<DerivedChallengeModifier>(), nullptr, challengeB};
    const auto progress = Make(kq::lib::registry::TypeIdOf<ChallengeModifier>());
    EXPECT_EQ(progress->GetLevelModifiers(active), (IFunnelProgressProvider::Modifiers{challengeA, challengeB}));
    EXPECT_TRUE(progress->GetLevelModifiers({}).empty());
    // While the game has no challenge, nothing applies to main-sequence levels.
    EXPECT_TRUE(Make()->GetLevelModifiers(active).empty());
}

TEST_F(PlayerProgressServiceTest, TheLastLevelResultsAreKeptUntilReset) {
    auto progress = Make();
    EXPECT_FALSE(progress->LevelResultsSignal().has_value());
    bus.Fire(Results{3, 2, 1500, 0, ""});
    // Replaces the first results rather than adding to them: afterwards the level number is 4, not
    // 3, and the collectibles counter 5, not 0.
    bus.Fire(Results{4, 3, 2100, 5, ""});
    ASSERT_TRUE(progress->LevelResultsSignal().has_value());
    EXPECT_EQ(progress->LevelResultsSignal()->LevelNumber, 4);
    EXPECT_EQ(progress->LevelResultsSignal()->CollectiblesCounter, 5);
    progress->ResetLevelResults();
    EXPECT_FALSE(progress->LevelResultsSignal().has_value());
    // Once the service is gone the selection forgets it and the bus no longer reaches it (a
    // handler left behind would be a use after free, which the sanitizer build stops at).
    progress.reset();
    EXPECT_EQ(selection.ProgressProvider(), nullptr);
    // Fired with no service alive; the bus itself belongs to the fixture and is still valid.
    bus.Fire(Results{5, 1, 900, 0, ""});
}

TEST(PlayerSkillService, MediumUntilOverriddenThenTheOverrideForEveryLaterLevel) {
    PlayerSkillService skill;
    EXPECT_EQ(skill.GetLevelDifficulty(), LevelDifficulty::Medium);
    // Medium comes last so that going back to the starting value is tested as an override like the
    // others.
    for (const auto difficulty : {LevelDifficulty::Hard, LevelDifficulty::Easy, LevelDifficulty::Medium}) {
        skill.OverrideDifficulty(difficulty);
        EXPECT_EQ(skill.GetLevelDifficulty(), difficulty);
    }
}

}  // namespace
