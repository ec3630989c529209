// The start of a new player: active until the fourth main level is won, the level scene as its
// scene, and the character of the first claimed group chosen for the level (nothing without one).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level_ui/tutorial/AppStart.hpp"
#include "platform/engine/Log.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelSelectionFixture.hpp"

namespace {

using kq::qb::bubbleshooter::GrulkCharacter;
namespace lb = kq::lib::backend;
namespace metagame = ::qb::ui::metagame;

// Of the player statistics only TitleLevelNumber carries a value, and the rest read 0, so code
// that asked for another one would see a player who has won nothing. Updates are dropped, which
// keeps titleLevel exactly as the test wrote it.
struct FakeStatistics final : lb::IPlayerStatisticsService {
    int GetStatisticValue(lb::PlayerStatistic statistic) const override {
        return statistic == lb::PlayerStatistic::TitleLevelNumber ? titleLevel : 0;
    }
    void UpdateStatistics(const std::optional<std::vector<lb::StatisticValue>>&) override {}
    int titleLevel = 0;
};

// A collection whose claimed groups and entries the test sets.
struct FakeCollection final : metagame::IGrulksCollectionService {
    // The pointer leads into the map, so it is good until the test assigns new entries. A
    // character without an entry gives null, which is how the "group without an entry" case
    // arises.
    const metagame::Grulk* GetGrulk(GrulkCharacter character) const override {
        const auto it = entries.find(character);
        return it != entries.end() ? &it->second : nullptr;
    }
    std::vector<GrulkCharacter> GetClaimedCharacterGroups() const override { return claimed; }
    std::map<GrulkCharacter, metagame::Grulk> entries;
    std::vector<GrulkCharacter> claimed;
};

struct FakeSelection final : metagame::IGrulkGameSelection {
    // Choices are appended rather than overwritten, so a second selection or a wrong order would
    // show in the comparison.
    void SelectGrulkForGame(GrulkCharacter character) override { selected.push_back(character); }
    std::vector<GrulkCharacter> selected;
};

// The project bus with the signals the level selection and the progress subscribe to.
struct ProjectBus {
    // A signal has to be declared before a service subscribes to it, so both declarations run as
    // soon as the bus exists.
    ProjectBus() {
        bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        bus.DeclareSignal<kq::lib::bubbleshooter::signals::LevelResultsSignal>();
    }
    di::SignalBus bus;
};

// ProjectBus is a base and not a member because bases are constructed before members: the services
// below receive a bus that already has its signals, and it outlives them at destruction.
class AppStartTest : public ::testing::Test, protected ProjectBus {
protected:
    AppStartTest() {
        // The two services under test are built in the body, when the fakes they refer to exist.
        // Their pointers are declared last, so they are also destroyed before those fakes.
        progress = std::make_unique<kq::qb::level::PlayerProgressService>(bus, statistics, selection, std::nullopt);
        appStart = std::make_unique<kq::qb::ftue::AppStart>(*progress, collection, chosen);
    }
    engine::CaptureLogSink log;
    leveltest::FakeAssets assets;
    boardtest::FakeConfigurationSource configs;
    kq::qb::level::FunnelService funnels{configs, assets, leveltest::Classes(), [] { return kq::lib::BuildEnvironment::Store; }};
    kq::qb::level::LevelSelectionService selection{funnels, assets, bus};
    FakeStatistics statistics;
    FakeCollection collection;
    FakeSelection chosen;
    std::unique_ptr<kq::qb::level::PlayerProgressService> progress;
    std::unique_ptr<kq::qb::ftue::AppStart> appStart;
};

TEST_F(AppStartTest, IsActiveUntilTheFourthMainLevelIsWonAndGoesToTheLevelScene) {
    // One AppStart serves all the rows, so IsActive has to follow the statistic as it changes.
    // Level 3 is the last active value and 4 the first inactive one.
    for (const auto& [level, active] : std::vector<std::pair<int, bool>>{{0, true}, {3, true}, {4, false}, {12, false}}) {
        statistics.titleLevel = level;
        EXPECT_EQ(appStart->IsActive(), active) << "level " << level;
    }
    EXPECT_EQ(appStart->Scene(), kq::lib::scenes::SceneIndex::bubbleshooter);
}

TEST_F(AppStartTest, ChoosesTheEntryOfTheFirstClaimedGroupAndNothingWithoutOne) {
    const GrulkCharacter blue{1}, red{4}, redCostume{14};
    struct Case {
        const char* name;
        std::vector<GrulkCharacter> claimed;
        std::map<GrulkCharacter, metagame::Grulk> entries;
        std::vector<GrulkCharacter> selected;
    };
    const Case cases[] = {
        {"no claimed group", {}, {{blue, {blue}}}, {}},
        // The entry's character is chosen: the group's entry may name a costume of the group.
        {"first of two groups", {red, blue}, {{red, {redCostume}}, {blue, {blue}}}, {redCostume}},
        {"a group without an entry", {red}, {{blue, {blue}}}, {}},
    };
    for (const Case& c : cases) {
        collection.claimed = c.claimed;
        collection.entries = c.entries;
        // Cleared for each case, otherwise the costume chosen in the second case would still be
        // listed in the third, where red is claimed but only blue has an entry and nothing may be
        // chosen.
        chosen.selected.clear();
        appStart->SetupEnvironment();
        EXPECT_EQ(chosen.selected, c.selected) << c.name;
    }
}

}  // namespace
