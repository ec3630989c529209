// Every level of the standard funnel as the game loads it from the packed bundles: the funnel
// service picks the funnel, level selection reads each file, the entity factory builds every board
// entity with the packed entity defaults and the seeded randomizer colours the board.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PackedContent.hpp"
#include "board/components/BlastComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/RepeaterComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/TagInteractionFilterComponent.hpp"
#include "board/components/tags/RescueCharacterTag.hpp"
#include "board/components/BombComponent.hpp"
#include "board/components/ColorCopyComponent.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/GateBlockerComponent.hpp"
#include "board/components/GateSpikesComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/PopNeighbourColorBubblesComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/components/SpikesComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "board/components/qb/GrulkPowerPlacementComponent.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace contenttest;
using engine::Vector2Int;
using kq::lib::BuildEnvironment;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::HexGridUtils;
using kq::qb::GameModeType;
using kq::qb::level::LevelDifficulty;
using kq::qb::level::LevelModel;
namespace components = kq::lib::rack::components;

// The cell the escort object's template places it in; every escort level leaves it free.
constexpr Vector2Int kEscortStartCell{5, 11};

// Offset cells of the grid: rows from 0, odd rows one cell shorter.
bool InBoard(const kq::lib::rack::IGridManager& grid, Vector2Int cell) {
    // The row is tested first, then the column against the width of that row. With 11 columns,
    // (10, 2) is on the board but (10, 3) is not, since 3 & 1 takes one column away.
    return cell.y >= 0 && cell.y < grid.Rows() && cell.x >= 0 && cell.x < grid.Columns() - (cell.y & 1);
}

class FixedSeed final : public kq::lib::rack::ISeededRandomizerSource {
public:
    explicit FixedSeed(int seed) : seed_(seed) {}
    // The flag is ignored and every call starts a new generator from the stored seed, so two
    // randomizers made from one source draw the same sequence.
    std::unique_ptr<kq::lib::SubtractiveRandom> CreateRandomizer(bool) override {
        return std::make_unique<kq::lib::SubtractiveRandom>(seed_);
    }

private:
    int seed_;
};

// A level's board as the game builds it, and the entities of its launcher script.
struct LoadedLevel {
    std::shared_ptr<const LevelModel> model;
    // Stays null when the level file does not load, so a test has to look at error before it
    // touches the grid.
    std::unique_ptr<kq::lib::rack::HexGridService> grid;
    std::vector<HexCellEntityPtr> launcher;
    std::string error;  // why building failed, empty when it did not
};

class FunnelLevels : public ::testing::Test {
protected:
    // Runs before each test body, so the signal is declared on the bus before a
    // LevelSelectionService is built over it.
    FunnelLevels() { bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>(); }

    // Static because it initialises the geometry member while the fixture is still being
    // constructed. Without a packed configuration the default-built one is used, and no failure is
    // recorded here.
    static kq::qb::bubbleshooter::BubbleShooterConfiguration Geometry() {
        return Config<kq::qb::bubbleshooter::BubbleShooterConfiguration>().value_or(
            kq::qb::bubbleshooter::BubbleShooterConfiguration{});
    }

    // Starts the funnel service as a build of that environment would; false when it fails.
    bool StartFunnels(BuildEnvironment environment) {
        // Replaces the service of an earlier call, which lets a test start one environment after
        // another. The environment is captured by value because the service may ask for it after
        // this function has returned.
        funnels = std::make_unique<kq::qb::level::FunnelService>(configs, levels, GameClasses(),
                                                                 [environment] { return environment; });
        bool ok = false;
        // Loading has to finish inside this call: no frames are run afterwards, and ok is read on
        // the next line. The callbacks capture by reference, so ok must still be in scope when
        // they run.
        funnels->StartLoading([&] { ok = true; }, [&](const std::string& error) { ADD_FAILURE() << error; });
        // The funnel is tested for null as well, which is why the tests can dereference
        // StandardFunnel() once they have asserted on this result.
        return ok && funnels->StandardFunnel() != nullptr;
    }

    // Builds the level at index onto a fresh grid and colours it with the given seed.
    LoadedLevel Load(kq::qb::level::LevelSelectionService& selection, int index, int seed) {
        LoadedLevel loaded;
        loaded.model = selection.GetLevelModel(index);
        if (!loaded.model) {
            loaded.error = "level file does not load";
            return loaded;
        }
        loaded.grid = std::make_unique<kq::lib::rack::HexGridService>(geometry);
        // The rows are created from the level before the first record is placed, because InBoard
        // measures each record's cell against the grid.
        loaded.grid->CreateHexGrid(loaded.model->RowCount);
        kq::lib::rack::RackEntityFactory factory(configs, GameClasses());
        factory.Initialize();
        try {
            for (const auto& record : loaded.model->RackEntities) {
                // The entity is built before its cell is checked, so a record the factory rejects
                // by throwing is reported even if its cell is off the board too.
                HexCellEntityPtr entity = factory.GetEntity(record);
                if (!InBoard(*loaded.grid, record.Coordinates)) {
                    // The record is skipped, as its cell must not reach GetEntity or SetEntity.
                    // The loop goes on, and a later problem overwrites this text, so error holds
                    // the last one found.
                    loaded.error = "a record's cell is off the board";
                    continue;
                }
                // A duplicate is noted but still placed, so the later record takes the cell. Two
                // records at (3, 4) give the error "two records for cell 3,4".
                if (loaded.grid->GetEntity(record.Coordinates) != nullptr) {
                    loaded.error = "two records for cell " + std::to_string(record.Coordinates.x) + "," +
                                   std::to_string(record.Coordinates.y);
                }
                loaded.grid->SetEntity(record.Coordinates, entity);
            }
            for (const auto& record : loaded.model->HopperModel.EntityOrder) {
                loaded.launcher.push_back(factory.GetEntity(record));
            }
        } catch (const std::exception& e) {
            // A throw from the factory becomes the level's error, so the calling test can name the
            // level. The board is then only partly filled, and the function returns before
            // colouring it.
            loaded.error = e.what();
            return loaded;
        }
        FixedSeed seeds(seed);
        // Colouring comes last because it works on the entities already in the grid. The seed
        // source is declared before the randomizer that is built on it, so it is destroyed after
        // it.
        kq::lib::rack::SimpleColorBubblesRandomizer randomizer(seeds, *loaded.grid);
        randomizer.Randomize(*loaded.model, LevelDifficulty::Easy);
        return loaded;
    }

    di::SignalBus bus;
    BundleConfigurationSource configs;
    BundleTextSource levels{"commons_levels"};
    kq::qb::bubbleshooter::BubbleShooterConfiguration geometry = Geometry();
    // Declared after configs and levels, which it is built over, so it is destroyed before them.
    std::unique_ptr<kq::qb::level::FunnelService> funnels;
    engine::CaptureLogSink log;
};

TEST_F(FunnelLevels, EveryBuildPicksTheMainFunnelOfAtLeastFortyLevels) {
    for (const BuildEnvironment environment : {BuildEnvironment::Store, BuildEnvironment::Development}) {
        ASSERT_TRUE(StartFunnels(environment)) << static_cast<int>(environment);
        EXPECT_EQ(funnels->StandardFunnel()->Id, "main");
        EXPECT_GE(funnels->StandardFunnel()->Levels.size(), 40u);
        // A set drops repeats, so 40 listed ids with one of them twice leave 39 and the sizes
        // differ.
        const std::set<std::string> distinct(funnels->StandardFunnel()->Levels.begin(),
                                             funnels->StandardFunnel()->Levels.end());
        EXPECT_EQ(distinct.size(), funnels->StandardFunnel()->Levels.size()) << "a level is listed twice";
    }
}

// Which rule of the level file each failure breaks, per level.
TEST_F(FunnelLevels, EveryLevelLoadsAndKeepsTheRulesOfItsMode) {
    ASSERT_TRUE(StartFunnels(BuildEnvironment::Development));
    // Can only be built after StartFunnels has succeeded, since it takes the service by
    // dereferencing the pointer.
    kq::qb::level::LevelSelectionService selection(*funnels, levels, bus);
    const auto& ids = funnels->StandardFunnel()->Levels;
    for (int index = 0; index < static_cast<int>(ids.size()); ++index) {
        SCOPED_TRACE(ids[index]);
        // This pointer keeps the model alive for the whole pass, and level below is only a
        // reference into it.
        const auto probe = selection.GetLevelModel(index);
        ASSERT_NE(probe, nullptr);
        const LevelModel& level = *probe;
        EXPECT_EQ(level.Id, ids[index]) << "asset name and Id differ";

        // The mode is checked as a number because an enum read from a file can hold a value that
        // no enumerator names.
        const int mode = static_cast<int>(level.GameModeModel.GameModeType);
        EXPECT_GE(mode, 1);
        EXPECT_LE(mode, 4);
        const bool timed = level.GameModeModel.GameModeType == GameModeType::TimeAttack;
        // Comparing the two flags covers both directions: a timed level with an infinite time
        // fails, and so does an untimed one with a time of 60. The positive check below is still
        // needed, as zero and negative times are finite.
        EXPECT_EQ(timed, std::isfinite(level.TimeModel.Time)) << "a timed level has a finite time, others none";
        if (timed) {
            EXPECT_GT(level.TimeModel.Time, 0.0f);
        } else {
            EXPECT_GT(level.HopperModel.TotalEntityCount, 0) << "an untimed level needs a finite launcher";
        }

        ASSERT_FALSE(level.AvailableColors.empty());
        const std::set<BubbleColor> colours(level.AvailableColors.begin(), level.AvailableColors.end());
        EXPECT_EQ(colours.size(), level.AvailableColors.size()) << "a colour is listed twice";
        for (const BubbleColor colour : colours) {
            EXPECT_GE(static_cast<int>(colour), 1);
            EXPECT_LE(static_cast<int>(colour), 6);
        }
        // Each difficulty needs at least one model. The inner loop does not stop at the first
        // match, so if a difficulty is listed twice both models have their seeds and cluster range
        // checked.
        for (const LevelDifficulty difficulty : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard}) {
            bool found = false;
            for (const auto& model : level.DifficultyModels) {
                if (model.LevelDifficulty != difficulty) continue;
                found = true;
                EXPECT_FALSE(model.Seeds.empty()) << "difficulty " << static_cast<int>(difficulty);
                EXPECT_LE(model.ClusterSizeMin, model.ClusterSizeMax);
            }
            EXPECT_TRUE(found) << "no difficulty model " << static_cast<int>(difficulty);
        }

        // The board is coloured with the first Hard seed, one the level itself lists. An empty
        // list was reported above without stopping the test, so 1 stands in here, because front()
        // on an empty vector is undefined.
        const int seed = level.GetDifficultyModel(LevelDifficulty::Hard).Seeds.empty()
                             ? 1
                             : level.GetDifficultyModel(LevelDifficulty::Hard).Seeds.front();
        LoadedLevel loaded = Load(selection, index, seed);
        // This has to stop the test, because the grid is dereferenced next and is null when the
        // model did not load.
        ASSERT_EQ(loaded.error, "");
        const auto& grid = *loaded.grid;
        int critters = 0;
        for (const HexCellEntityPtr& entity : grid.GetAllEntities()) {
            if (entity->GetComponent<components::tags::RescueCharacterTag>()) ++critters;
            EXPECT_NE(entity->GetTagComponent(), nullptr) << "an entity without a kind";
            if (const auto colour = entity->GetComponent<components::BubbleColorComponent>()) {
                const BubbleColor c = colour->Color;
                // Checked after randomizing, so it covers the colours the randomizer gave as well
                // as those fixed in the file. If a level lists colours 1, 2 and 3, a bubble of
                // colour 5 fails, while None and Rainbow pass on any level.
                EXPECT_TRUE(c == BubbleColor::None || c == BubbleColor::Rainbow || colours.count(c) == 1)
                    << "colour " << static_cast<int>(c) << " at " << entity->OffsetPosition().x << ","
                    << entity->OffsetPosition().y;
            }
            if (const auto rotator = entity->GetComponent<components::RotatorComponent>()) {
                EXPECT_NE(rotator->Rotation, kq::lib::utils::enums::Rotation::None);
                int rotatorNeighbours = 0;
                for (const auto& offset : HexGridUtils::NEIGHBOUR_OFFSETS) {
                    // Neighbours are found in cube coordinates, where the same offsets hold for
                    // every cell; in offset coordinates they would differ between even and odd
                    // rows. The result is converted back because InBoard and GetEntity take offset
                    // cells.
                    const auto cell = HexGridUtils::ConvertToOffsetCoordinates(entity->CubePosition() + offset);
                    EXPECT_TRUE(InBoard(grid, cell)) << "rotator ring leaves the board at "
                                                       << entity->OffsetPosition().x << ","
                                                       << entity->OffsetPosition().y;
                    // The board test is repeated because the expectation above does not stop the
                    // loop, and a cell off the board must not be looked up.
                    const auto neighbour = InBoard(grid, cell) ? grid.GetEntity(cell) : nullptr;
                    if (neighbour && neighbour->GetComponent<components::RotatorComponent>()) ++rotatorNeighbours;
                }
                // The count reaches six only when every cell of the ring holds a rotator, so five
                // rotators and one bubble or empty cell still pass.
                EXPECT_LT(rotatorNeighbours, 6) << "a rotator walled in by rotators";
            }
        }
        const bool critterMode = level.GameModeModel.GameModeType == GameModeType::CritterRescue;
        // One comparison checks both directions: a critter level with no critters fails, and so
        // does a level of another mode that holds even one.
        EXPECT_EQ(critterMode, critters > 0) << "critters belong to, and only to, critter levels";
        if (level.GameModeModel.GameModeType == GameModeType::EscortMode) {
            EXPECT_TRUE(InBoard(grid, kEscortStartCell));
            EXPECT_EQ(grid.GetEntity(kEscortStartCell), nullptr) << "the escort start cell is taken";
            // With the start cell in row 11, this allows a RowCount of 13 at most.
            EXPECT_GE(kEscortStartCell.y, level.RowCount - 2) << "the escort starts near the bottom";
        }
    }
}

// The same seed gives the same board: a play of a level repeats.
TEST_F(FunnelLevels, ASeedRepeatsTheBoardAndAnotherSeedChangesIt) {
    ASSERT_TRUE(StartFunnels(BuildEnvironment::Development));
    kq::qb::level::LevelSelectionService selection(*funnels, levels, bus);
    auto colours = [](const LoadedLevel& level) {
        std::vector<int> result;
        // Colours are listed in the order GetAllEntities returns them, so the vectors compare
        // entity by entity and two boards with the same colours in different places count as
        // different.
        for (const auto& entity : level.grid->GetAllEntities()) result.push_back(static_cast<int>(kq::lib::rack::components::extensions::GetColor(entity)));
        return result;
    };
    const LoadedLevel first = Load(selection, 0, 101);
    // A second Load makes its own grid, factory and generator, so nothing is carried over from the
    // first board and only the seed can make them equal.
    const LoadedLevel again = Load(selection, 0, 101);
    const LoadedLevel other = Load(selection, 0, 102);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(colours(first), colours(again));
    EXPECT_NE(colours(first), colours(other));
}

// What the levels together must put in play: every kind of entity and every board rule.
TEST_F(FunnelLevels, TogetherTheLevelsUseEveryKindAndEveryRule) {
    ASSERT_TRUE(StartFunnels(BuildEnvironment::Development));
    kq::qb::level::LevelSelectionService selection(*funnels, levels, bus);
    const int count = static_cast<int>(funnels->StandardFunnel()->Levels.size());
    std::set<std::string> tagsOnBoard, tagsInLauncher, uses;
    std::map<int, std::vector<int>> levelsByMode;
    const auto& classes = GameClasses();
    auto tagName = [&](const HexCellEntityPtr& entity) {
        const auto tag = entity->GetTagComponent();
        const std::string* name = tag ? classes.NameOf(kq::lib::registry::TypeIdOfObject(*tag)) : nullptr;
        // Keeps what follows the last dot, so "a.b.SpawnerTag" gives "SpawnerTag". Without a dot
        // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole name. An entity
        // without a tag, or with an unregistered one, gives "none", which matches no expected
        // kind.
        return name ? name->substr(name->rfind('.') + 1) : std::string("none");
    };
    for (int index = 0; index < count; ++index) {
        const LoadedLevel loaded = Load(selection, index, 7);
        ASSERT_EQ(loaded.error, "") << index;
        // Indices are added in rising order, so the front and back of each list are the first and
        // last level of that mode, as the closing checks need.
        levelsByMode[static_cast<int>(loaded.model->GameModeModel.GameModeType)].push_back(index);
        if (loaded.model->GameModeModel.GameModeType == GameModeType::EscortMode) uses.insert("escort level");
        for (const auto& entity : loaded.launcher) tagsInLauncher.insert(tagName(entity));
        for (const HexCellEntityPtr& entity : loaded.grid->GetAllEntities()) {
            tagsOnBoard.insert(tagName(entity));
            // Several rules below count only together with this component: a bomb, blast,
            // neighbour pop, spikes or health without a trigger does not put its rule in play.
            const bool triggerable = entity->HasComponent<components::TriggerComponent>();
            if (entity->HasComponent<components::PopNeighbourColorBubblesComponent>() && triggerable) uses.insert("neighbour pop");
            if (entity->HasComponent<components::BombComponent>() && triggerable) uses.insert("board bomb");
            if (entity->HasComponent<components::BlastComponent>() && triggerable) {
                const auto filter = entity->GetComponent<components::TagInteractionFilterComponent>();
                // An empty filter counts as none. A blast with no filter component and one whose
                // filter lists no tags both go down as "blast", so "filtered blast" needs at least
                // one tag.
                uses.insert(filter && !filter->Tags.Empty() ? "filtered blast" : "blast");
            }
            if (const auto chain = entity->GetComponent<components::TriggerOnResolutionComponent>()) {
                // The component alone is not enough; a chain with no triggers in it does not count
                // as a use of the rule.
                if (!chain->Triggers.Empty()) uses.insert("trigger on resolution");
            }
            if (entity->HasComponent<components::ColorCopyComponent>()) uses.insert("colour copy");
            if (entity->HasComponent<components::HealthComponent>() && triggerable) uses.insert("durable");
            if (entity->HasComponent<components::GateBlockerComponent>()) uses.insert("gate blocker");
            if (entity->HasComponent<components::SpikesComponent>() && triggerable) uses.insert("spikes");
            if (entity->HasComponent<components::GateSpikesComponent>()) uses.insert("spike gate");
            if (entity->HasComponent<components::FogOfWarComponent>()) uses.insert("fog");
            if (entity->HasComponent<components::SpawnerComponent>() && entity->HasComponent<components::CounterComponent>())
                uses.insert("spawner");
            if (entity->HasComponent<components::HopperThiefComponent>())
                uses.insert(entity->HasComponent<components::RepeaterComponent>() ? "thief repeating" : "thief once");
            if (entity->HasComponent<kq::qb::rack::components::GrulkPowerPlacementComponent>()) uses.insert("power marks");
            if (const auto rotator = entity->GetComponent<components::RotatorComponent>()) {
                // Any rotation other than CW is filed as counter-clockwise. That holds because the
                // rules test above rejects a rotator whose rotation is None.
                uses.insert(rotator->Rotation == kq::lib::utils::enums::Rotation::CW ? "rotator cw" : "rotator ccw");
                bool touching = false;
                for (const auto& neighbour : loaded.grid->GetNeighbouringEntities(entity->CubePosition())) {
                    // One neighbouring rotator is enough to make this one chained. Both names are
                    // needed over the funnel, so some rotator must also stand with no other beside
                    // it.
                    touching = touching || neighbour->HasComponent<components::RotatorComponent>();
                }
                uses.insert(touching ? "chained rotators" : "single rotator");
            }
        }
    }
    const std::vector<std::string> boardKinds = {
        "ActiveBlockerTag", "ColorCopierTag", "ColoredBubbleTag", "DurableBubbleTag", "HazardousBlockerTag",
        "HazardousStateSwitcherTag", "HiddenBubbleTag", "HopperThiefTag", "RescueCharacterTag", "RotatorTag",
        "SpawnerTag", "StaticBlockerTag"};
    // A set holds each name at most once, so a count of 1 means found on some board and 0 means on
    // none.
    for (const auto& kind : boardKinds) EXPECT_EQ(tagsOnBoard.count(kind), 1u) << kind << " is on no board";
    for (const auto& kind : {"ColorBombTag", "ColorRemoverTag", "ClearVisibleRackTag", "MultiMatcherTag"}) {
        EXPECT_EQ(tagsInLauncher.count(kind), 1u) << kind << " is in no launcher script";
    }
    for (const auto& use : {"neighbour pop", "board bomb", "blast", "filtered blast", "trigger on resolution",
                            "colour copy", "durable", "gate blocker", "spikes", "spike gate", "fog", "spawner",
                            "thief once", "thief repeating", "power marks", "rotator cw", "rotator ccw",
                            "chained rotators", "single rotator", "escort level"}) {
        EXPECT_EQ(uses.count(use), 1u) << use << " is in no level";
    }
    // Each mode comes back over the funnel: in several levels, in both halves.
    for (int mode = 1; mode <= 4; ++mode) {
        // The lookup adds an empty list for a mode no level has. The size check then reports it
        // with a count of 0, and the guard below keeps front() and back() off an empty vector.
        const auto& indices = levelsByMode[mode];
        EXPECT_GE(indices.size(), 3u) << "mode " << mode;
        if (indices.empty()) continue;
        // With 40 levels the middle is 20, so a mode must first appear at index 19 or earlier and
        // come back at index 20 or later.
        EXPECT_LT(indices.front(), count / 2) << "mode " << mode;
        EXPECT_GE(indices.back(), count / 2) << "mode " << mode;
    }
}

// The first levels carry the lessons of the level tutorial, each taught where its level needs it:
// the first five clear the board apart from the fourth, a critter rescue; the first escort level is
// the tenth and the first static blocker stands in the eleventh (a lesson shown before its mode or
// blocker appears would explain something the player cannot see).
TEST_F(FunnelLevels, TheFirstLevelsMeetTheirLessons) {
    ASSERT_TRUE(StartFunnels(BuildEnvironment::Development));
    kq::qb::level::LevelSelectionService selection(*funnels, levels, bus);
    const int count = static_cast<int>(funnels->StandardFunnel()->Levels.size());
    // The last lesson checked is at index 10, so a funnel of fewer than 11 levels could not hold
    // it.
    ASSERT_GE(count, 11);
    const auto& classes = GameClasses();
    auto holdsStaticBlocker = [&](const LoadedLevel& loaded) {
        for (const HexCellEntityPtr& entity : loaded.grid->GetAllEntities()) {
            const auto tag = entity->GetTagComponent();
            const std::string* name = tag ? classes.NameOf(kq::lib::registry::TypeIdOfObject(*tag)) : nullptr;
            // The dot is part of the ending, so a class whose own name only ends in
            // StaticBlockerTag, such as "a.OtherStaticBlockerTag", does not match.
            if (name && name->ends_with(".StaticBlockerTag")) return true;
        }
        return false;
    };
    const GameModeType firstModes[] = {GameModeType::PopAll, GameModeType::PopAll, GameModeType::PopAll,
                                       GameModeType::CritterRescue, GameModeType::PopAll};
    for (int index = 0; index < 5; ++index) {
        const auto level = selection.GetLevelModel(index);
        ASSERT_TRUE(level) << index;
        EXPECT_EQ(level->GameModeModel.GameModeType, firstModes[index]) << "level index " << index;
    }
    // -1 means not found yet. If the funnel has no such level the value stays -1, and the check at
    // the end shows that instead of an index.
    int firstEscort = -1, firstStatic = -1;
    // Stops once both are found, as building boards is the costly part. The tests for a negative
    // value inside keep the first index when a later level matches too.
    for (int index = 0; index < count && (firstEscort < 0 || firstStatic < 0); ++index) {
        const LoadedLevel loaded = Load(selection, index, 7);
        ASSERT_EQ(loaded.error, "") << index;
        if (firstEscort < 0 && loaded.model->GameModeModel.GameModeType == GameModeType::EscortMode) firstEscort = index;
        if (firstStatic < 0 && holdsStaticBlocker(loaded)) firstStatic = index;
    }
    EXPECT_EQ(firstEscort, 9) << "the escort lesson is at level index 9";
    EXPECT_EQ(firstStatic, 10) << "the static blocker lesson is at level index 10";
}

// The last ten levels ask more than the first ten: more colours and more rows. Launcher sizes are
// not compared: they are set from the simulated player's measured plays (tests/balance), and a
// harder board needs more shots, not fewer.
TEST_F(FunnelLevels, TheLastTenLevelsAreHarderThanTheFirstTen) {
    ASSERT_TRUE(StartFunnels(BuildEnvironment::Development));
    kq::qb::level::LevelSelectionService selection(*funnels, levels, bus);
    const int count = static_cast<int>(funnels->StandardFunnel()->Levels.size());
    // With at least 20 levels the first ten and the last ten cannot overlap, and count - 10 cannot
    // fall below 10.
    ASSERT_GE(count, 20);
    struct Block {
        double colours = 0, rows = 0;
    };
    auto measure = [&](int first) {
        Block block;
        for (int index = first; index < first + 10; ++index) {
            const auto level = selection.GetLevelModel(index);
            if (!level) continue;
            // Each level adds a tenth of its value, so the sums end as averages over ten levels:
            // five levels with 3 colours and five with 4 give 3.5. The divisor is a double because
            // whole-number division would drop the fraction of each term.
            block.colours += static_cast<double>(level->AvailableColors.size()) / 10.0;
            block.rows += level->RowCount / 10.0;
        }
        return block;
    };
    const Block first = measure(0);
    const Block last = measure(count - 10);
    // The margins differ: an average of 3.5 colours in the first block needs 5.5 or more in the
    // last, while an average of 10 rows needs more than 12.
    EXPECT_GE(last.colours, first.colours + 2.0);
    EXPECT_GT(last.rows, first.rows + 2.0);
}

}  // namespace
