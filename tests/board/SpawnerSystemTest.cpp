// The spawner rule: when it is due, how many bubbles it makes and which free cells qualify.
#include <gtest/gtest.h>

#include "LevelBoardFixture.hpp"
#include "MotionFixture.hpp"
#include "board/colors/IColorProvider.hpp"
#include "board/systems/SpawnerSystem.hpp"
#include "foundation/utils/RandomExtensions.hpp"

namespace motiontest {
namespace {

using kq::lib::rack::components::CounterComponent;
using kq::lib::rack::components::SpawnerComponent;
using kq::lib::rack::systems::SpawnerSystem;

class FixedColors final : public kq::lib::rack::IColorProvider {
public:
    const std::vector<BubbleColor>& AvailableColors() const override { return colors_; }
    BubbleColor GetRandomAvailableColor() override { return BubbleColor::Color2; }

private:
    std::vector<BubbleColor> colors_{BubbleColor::Color2};
};

struct SpawnerRig {
    explicit SpawnerRig(const std::vector<std::string>& picture) : board(picture), factory(configs, boardtest::BoardClasses()) {
        kq::lib::RandomExtensions::SeedShared(7);
    }
    // Gives the spawner at cell its settings and a counter.
    HexCellEntityPtr Spawner(Vector2Int cell, int amount, int radius, int limit, int current = 0) {
        auto spawner = board.At(cell.x, cell.y);
        auto settings = spawner->GetComponent<SpawnerComponent>();
        settings->Amount = amount;
        settings->Radius = radius;
        auto counter = spawner->AddComponent<CounterComponent>();
        counter->Limit = limit;
        counter->Current = current;
        return spawner;
    }
    MotionBoard board;
    boardtest::FakeConfigurationSource configs;
    kq::lib::rack::RackEntityFactory factory;
    FixedColors colors;
    SpawnerSystem system{board.grid, colors, factory};
};

const std::vector<std::string> kOpenBoard = {". . . . .", ". . . .", ". . S . .", ". . . .", ". . . . ."};

TEST(SpawnerSystem, SpawnsOnlyInPassesWhoseCountIsAMultipleOfTheLimit) {
    struct Case {
        int limit;
        std::vector<int> spawningCounts;  // counts 0..9 at which a report comes
    };
    // A limit of 0 never spawns (and is never divided by); -1 spawns at every count above 0.
    const std::vector<Case> cases = {{3, {3, 6, 9}}, {4, {4, 8}}, {0, {}}, {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const Case& c : cases) {
        SpawnerRig rig(kOpenBoard);
        auto spawner = rig.Spawner({2, 2}, 1, 2, c.limit);  // room for nine bubbles
        ReportLog log(rig.system);
        std::vector<int> spawning;
        for (int count = 0; count <= 9; ++count) {
            spawner->GetComponent<CounterComponent>()->Current = count;  // the counter rule's advance
            const std::size_t before = log.reports.size();
            rig.system.Trigger();
            if (log.reports.size() > before) spawning.push_back(count);
        }
        EXPECT_EQ(spawning, c.spawningCounts) << c.limit;
        EXPECT_EQ(rig.board.EntityCount(), 1 + static_cast<int>(c.spawningCounts.size())) << c.limit;
    }
}

TEST(SpawnerSystem, SpawnsNoMoreThanTheFreeCellsWithinItsRadius) {
    // Four of the six ring cells are taken: asked for 4, it makes 2, both placed and of the provider's colour.
    SpawnerRig rig({". . . . .", ". 1 1 .", ". 1 S 1 .", ". . . .", ". . . . ."});
    rig.Spawner({2, 2}, 4, 1, 1, 1);
    ReportLog log(rig.system);
    rig.system.Trigger();
    ASSERT_EQ(log.reports.size(), 1u);
    const std::string cells = log.reports[0];
    EXPECT_TRUE(cells == " 1,3 2,3" || cells == " 2,3 1,3") << cells;
    EXPECT_EQ(rig.board.Picture()[3], ". 2 2 .");
}

TEST(SpawnerSystem, ACellTouchingOnlyABubbleSpawnedAMomentEarlierQualifies) {
    // Radius 2 around a lone spawner: the outer ring touches only inner cells, so it fills only
    // because each new bubble is placed before the next cell is chosen.
    SpawnerRig rig(kOpenBoard);
    rig.Spawner({2, 2}, 18, 2, 1, 1);
    ReportLog log(rig.system);
    rig.system.Trigger();
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_EQ(rig.board.EntityCount(), 1 + 18);
}

TEST(SpawnerSystem, NoFreeCellNextToAnUnresolvedEntityMeansNoBubbleAndNoReport) {
    // The inner ring holds only resolved bubbles; the free outer cells touch nothing standing.
    SpawnerRig rig({". . . . .", ". X X .", ". X S X .", ". X X .", ". . . . ."});
    rig.Spawner({2, 2}, 5, 2, 1, 1);
    ReportLog log(rig.system);
    rig.system.Trigger();
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(rig.board.EntityCount(), 7);
}

}  // namespace
}  // namespace motiontest
