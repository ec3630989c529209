// The rack service: loading a level's records into the grid (and failing a load cleanly), the pass
// of a shot and the manual drop, observed through the board and the signals.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LevelBoardFixture.hpp"
#include "ResolutionFixture.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/services/RackService.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/RackResolvedSignal.hpp"
#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace boardtest;
using kq::lib::rack::RackEntityFactory;
using kq::lib::rack::RackService;
using kq::qb::level::LevelDifficulty;
using kq::qb::level::LevelModel;
using kq::qb::level::RackEntityModel;
namespace signals = kq::lib::rack::signals;
using Reports = std::vector<std::string>;

// Gives out no colours: it counts its calls, the failing ones included, and throws on request. The
// thrown text holds "no colours", which the failed-load test looks for in the reported error.
class ScriptedRandomizer final : public kq::lib::rack::IRackRandomizer {
public:
    void Randomize(const LevelModel& levelModel, LevelDifficulty) override {
        ++calls;
        if (fail) throw std::runtime_error("no colours for the Random bubbles of " + levelModel.Id);
    }
    bool fail = false;
    int calls = 0;
};

// Every signal the service fires, by name, in order; with the cells still occupied when
// RackResolvedSignal arrives.
struct SignalLog {
    // The bus must already have the three signals declared when this runs. It is given this
    // object's address, so the log has to stay in place while signals can fire.
    explicit SignalLog(di::SignalBus& bus, const kq::lib::rack::IGridManager& grid) : grid(grid) {
        bus.Subscribe<signals::LevelLoadedSignal>(this, &SignalLog::Loaded);
        bus.Subscribe<signals::RackResolvedSignal>(this, &SignalLog::Resolved);
        bus.Subscribe<signals::TriggerRackAnimationSignal>(this, &SignalLog::Animation);
    }
    void Loaded() { fired.push_back("LevelLoaded"); }
    void Resolved() {
        fired.push_back("RackResolved");
        // Taken inside the handler, as a look at the grid after the call could not tell whether
        // cleanup ran before or after the signal.
        occupiedWhenResolved = Cells(grid.GetAllEntities());
    }
    void Animation() { fired.push_back("TriggerRackAnimation"); }
    const kq::lib::rack::IGridManager& grid;
    std::vector<std::string> fired;
    std::vector<Vector2Int> occupiedWhenResolved;
};

// A colour of -1 makes a Random bubble. Passing another class name puts the same colour data under
// that name, which is how a test gets a record the factory cannot build.
RackEntityModel Record(Vector2Int cell, int colour, const char* componentClass = "KQ.Lib.Rack.Components.BubbleColorComponent") {
    RackEntityModel model;
    model.ComponentModels = {{componentClass, "{\"color\":" + std::to_string(colour) + "}"},
                             {"KQ.Lib.Rack.Components.Tags.ColoredBubbleTag", "{}"}};
    model.Coordinates = cell;
    return model;
}

LevelModel Level(std::vector<RackEntityModel> records, int rowCount = 3) {
    LevelModel level;
    level.Id = "level_7";
    level.RowCount = rowCount;
    level.RackEntities = std::move(records);
    return level;
}

// A three-column rig whose bus declares the board's signals.
struct BoardRig {
    // Declaring the signals in a base class matters because bases are constructed before members:
    // SignalLog, a member of the fixture, subscribes to them in its constructor.
    BoardRig() {
        rig.container.Bus().DeclareSignal<signals::LevelLoadedSignal>();
        rig.container.Bus().DeclareSignal<signals::RackResolvedSignal>();
        rig.container.Bus().DeclareSignal<signals::TriggerRackAnimationSignal>();
    }
    ResolutionRig rig{{". . ."}};
};

struct RackServiceTest : ::testing::Test, BoardRig {
    // The source is empty, so the factory has no defaults and each entity carries just what its
    // record lists.
    RackServiceTest() { factory.Initialize(); }
    RackService& Service(const std::vector<std::string>& active = {"SpyTouchRule"},
                         const std::vector<std::string>& passive = {"SpyPassiveRule"}) {
        // Build() fills rig.manager, which the next line dereferences, so it must come first.
        // Tests call this helper before they use the service, which is null until then.
        rig.Build(active, passive);
        service = std::make_unique<RackService>(rig.board.grid, rig.container.Bus(), factory, randomizer, *rig.manager);
        return *service;
    }
    engine::CaptureLogSink log;
    FakeConfigurationSource source;
    RackEntityFactory factory{source, BoardClasses()};
    ScriptedRandomizer randomizer;
    SignalLog signalLog{rig.container.Bus(), rig.board.grid};
    // Declared last, so it is destroyed before the factory and randomizer it was given; the grid,
    // bus and manager belong to the BoardRig base and outlive it too.
    std::unique_ptr<RackService> service;
};

TEST_F(RackServiceTest, RecordsArePlacedInFileOrderAndRecordsOffTheBoardAreDropped) {
    RackService& rack = Service();
    // Of six records three end up on the board: (0,0) is given twice, (-1,-1) stands for no
    // coordinates and (9,0) lies beyond the three columns. Dropped records do not make the load
    // fail.
    const LevelModel level = Level({Record({0, 0}, 1), Record({1, 0}, 3), Record({0, 0}, 2), Record({-1, -1}, 4),
                                    Record({9, 0}, 5), Record({0, 1}, 6)});
    std::string error;
    EXPECT_TRUE(rack.LoadLevelDataIntoHexGrid(level, LevelDifficulty::Medium, &error)) << error;
    EXPECT_EQ(rig.board.Picture()[0], "2 3 .") << "the later record for (0,0) wins";
    EXPECT_EQ(rig.board.Picture()[1], "6 .");
    EXPECT_EQ(Cells(rig.board.grid.GetAllEntities()), (std::vector<Vector2Int>{{0, 0}, {1, 0}, {0, 1}}))
        << "no record without coordinates or off the board is on it";
    EXPECT_EQ(rig.board.grid.Rows(), 4) << "the level's rows and one more";
    EXPECT_EQ(randomizer.calls, 1);
    EXPECT_EQ(signalLog.fired, (std::vector<std::string>{"LevelLoaded"}));
}

TEST_F(RackServiceTest, AFailedLoadLeavesAnEmptyGridLogsAndFiresNothing) {
    struct Case {
        const char* what;
        std::vector<RackEntityModel> records;
        bool randomizerFails;
        const char* errorNames;
    };
    // Cell (0,0) is a corner, so part of the ring around it falls outside the grid; the error has
    // to name that cell.
    RackEntityModel rotator;
    rotator.ComponentModels = {{"KQ.Lib.Rack.Components.RotatorComponent", "{}"}};
    rotator.Coordinates = {0, 0};
    const Case cases[] = {
        {"a component class of no registered component", {Record({0, 0}, 1), Record({1, 0}, 2, "KQ.Lib.Rack.Components.NoSuch")},
         false, "NoSuch"},
        {"no colour to draw", {Record({0, 0}, -1)}, true, "no colours"},
        {"a rotator whose ring leaves the board", {Record({1, 0}, 1), rotator}, false, "(0, 0)"},
    };
    RackService& rack = Service();
    for (const auto& c : cases) {
        // A good load before each case gives the failing one something to clear away, and shows
        // that the service still works after the previous failure. Its own signal and log lines
        // are cleared before the failing load.
        ASSERT_TRUE(rack.LoadLevelDataIntoHexGrid(Level({Record({0, 0}, 1), Record({0, 1}, 1)}), LevelDifficulty::Easy));
        signalLog.fired.clear();
        log.Clear();
        randomizer.fail = c.randomizerFails;
        std::string error;
        EXPECT_FALSE(rack.LoadLevelDataIntoHexGrid(Level(c.records), LevelDifficulty::Easy, &error)) << c.what;
        // Reset at once, or the good load of a following case would throw as well.
        randomizer.fail = false;
        EXPECT_NE(error.find("level_7"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.errorNames), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(Cells(rig.board.grid.GetAllEntities()).empty()) << c.what;
        // The good level had a bubble in row 1, so a lowest row of 0 shows that this value was
        // reset together with the cells.
        EXPECT_EQ(rig.board.grid.CurrentLowestRow(), 0) << c.what;
        EXPECT_TRUE(signalLog.fired.empty()) << c.what;
        EXPECT_TRUE(log.Contains("level_7", engine::LogLevel::Error)) << c.what;
    }
}

TEST_F(RackServiceTest, ResolvingAShotAnnouncesTheBoardAfterCleanupAndNoShotAnnouncesNothing) {
    RackService& rack = Service({"ColorMatchingSystem"});
    ASSERT_TRUE(rack.LoadLevelDataIntoHexGrid(Level({Record({0, 0}, 1), Record({1, 0}, 1), Record({2, 0}, 2)}),
                                              LevelDifficulty::Easy));
    signalLog.fired.clear();
    rack.ResolveRack(nullptr);
    EXPECT_TRUE(signalLog.fired.empty());
    EXPECT_TRUE(rig.recorder.reports.empty()) << "no pass";

    const HexCellEntityPtr shot = Bubble(BubbleColor::Color1);
    // The shot is put on the grid before ResolveRack is called. In the odd row 1, cell (0,1)
    // touches (0,0) and (1,0), which makes three bubbles of Color1; the Color2 bubble at (2,0) is
    // left over.
    rig.board.grid.SetEntity(Vector2Int{0, 1}, shot);
    rack.ResolveRack(shot);
    EXPECT_EQ(signalLog.fired, (std::vector<std::string>{"RackResolved"}));
    EXPECT_EQ(signalLog.occupiedWhenResolved, (std::vector<Vector2Int>{{2, 0}}));
    EXPECT_EQ(rig.script.calls.size(), 1u) << "the passive rule ran";
}

TEST_F(RackServiceTest, DroppingEntitiesDropsWhatTheyHoldInOnePassRunningOnlyTheCleanup) {
    // (0,1) hangs from (0,0) and (1,0); (0,2) from (0,1); (2,0) hangs on its own.
    RackService& rack = Service();
    ASSERT_TRUE(rack.LoadLevelDataIntoHexGrid(
        Level({Record({0, 0}, 1), Record({1, 0}, 2), Record({2, 0}, 3), Record({0, 1}, 4), Record({0, 2}, 5)}),
        LevelDifficulty::Easy));
    signalLog.fired.clear();
    // Taken after Build() has wired the configured rules, so later comparisons show just what the
    // drops add.
    const std::size_t wired = rig.manager->WiredSystemCount();

    rack.DropEntities({});
    EXPECT_TRUE(signalLog.fired.empty());
    EXPECT_TRUE(rig.recorder.reports.empty());
    EXPECT_EQ(rig.manager->WiredSystemCount(), wired) << "no manual drop for an empty list";

    rack.DropEntities({rig.board.At(0, 0), rig.board.At(1, 0)});
    // The reports follow the order of the pass: first the two entities handed in, then (0,1) and
    // (0,2), which lost their support, then the cleanup of all four together. The bubble at (2,0)
    // is in the top row and stays.
    EXPECT_EQ(rig.recorder.reports, (Reports{"ManualDropSystem 0,0 1,0", "DropEntitiesSystem 0,1 0,2",
                                             "EntityCleanupSystem 0,0 1,0 0,1 0,2"}));
    EXPECT_EQ(signalLog.fired, (std::vector<std::string>{"RackResolved", "TriggerRackAnimation"}));
    EXPECT_EQ(signalLog.occupiedWhenResolved, (std::vector<Vector2Int>{{2, 0}}));
    // The active rules ran on the first entity without a source; the passive rule did not run.
    ASSERT_EQ(rig.script.calls.size(), 1u);
    EXPECT_EQ(rig.script.calls[0], typeid(SpyTouchRule).name());
    EXPECT_EQ(rig.manager->WiredSystemCount(), wired + 1) << "each manual drop wires one more rule";
}

TEST_F(RackServiceTest, DisposeEmptiesTheGrid) {
    RackService& rack = Service();
    ASSERT_TRUE(rack.LoadLevelDataIntoHexGrid(Level({Record({0, 0}, 1)}), LevelDifficulty::Easy));
    // A level is loaded first so there is something to clear; the grid itself belongs to the rig
    // and can still be queried afterwards.
    rack.Dispose();
    EXPECT_TRUE(Cells(rig.board.grid.GetAllEntities()).empty());
}

}  // namespace
