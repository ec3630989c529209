/*
 * Runs the service that turns bubbles on the board into power bubbles, and judges it by the
 * entities it returns, the signals it fires and the cells it fills. The fixture subscribes to the
 * signals and sets up a Fairy power before a test body starts; a test then fills the first row and
 * asks for a number of powers. Bubbles already on the board are converted first, and a new one is
 * made when they run out. Picks depend on the seed given to the fixture, so a test can repeat
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/components/RackComponentRegistration.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/components/qb/GrulkPowerPlacementComponent.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/grulkpowers/GrulkPowersService.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::rack::HexCellEntityPtr;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowersConfiguration;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowersService;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowerType;
using kq::qb::rack::components::GrulkPowerComponent;
using kq::qb::rack::components::GrulkPowerPlacementComponent;
using leveltest::Bubble;

// Holds the board components and the configuration class together, because the entity factory, the
// configuration provider and the service are all given this one registry.
kq::lib::registry::ClassRegistry& Classes() {
    static kq::lib::registry::ClassRegistry classes = [] {
        kq::lib::registry::ClassRegistry r;
        kq::lib::rack::components::RegisterRackComponents(r);
        GrulkPowersConfiguration::Register(r);
        return r;
    }();
    return classes;
}

// The Fairy power: a power component carrying its type, and a model of an unknown class.
class PowersAsset final : public kq::lib::configuration::IAssetSource {
public:
    // Answers to a single asset name and returns null for the rest; the configuration is built
    // anew on each request.
    std::shared_ptr<kq::lib::configuration::IConfiguration> GetAsset(const std::string& name) override {
        if (name != "GrulkPowersConfiguration") return nullptr;
        auto config = std::make_shared<GrulkPowersConfiguration>();
        kq::qb::bubbleshooter::grulkpowers::GrulkPowerConfiguration power;
        // The data's powerType of 1 is the value the spawn test later reads back as Fairy, and it
        // matches the slot the power is stored in below.
        power.powerLevels.push_back({{{"KQ.QB.Rack.Components.GrulkPowerComponent", R"({"powerType": 1})"},
                                      {"KQ.QB.Rack.Components.NoSuchComponent", "{}"}}});
        // Makes eight null slots, one per index from 0 to 7, so that slot 1 can be assigned
        // directly.
        config->grulkPowers.emplace(8);
        (*config->grulkPowers)[1] = kq::qb::bubbleshooter::grulkpowers::GrulkPower{{power}};
        // The array was filled in code and not parsed, so the dictionary has to be built from it
        // here before the configuration is handed out.
        config->OnAfterDeserialize();
        return config;
    }
};

// Keeps the entities a view was requested for and makes no view, which lets a test tell a newly
// made bubble from a converted one.
class ViewCreator final : public kq::qb::bubbleshooter::grulkpowers::IEntityViewCreator {
public:
    void CreateEntityView(const HexCellEntityPtr& entity) override { created.push_back(entity); }
    std::vector<HexCellEntityPtr> created;
};

// Keeps what was fired, in order. Each spawn signal adds one list, so the size of spawns counts
// signals and not bubbles.
struct Heard {
    std::vector<std::vector<HexCellEntityPtr>> spawns;
    std::vector<HexCellEntityPtr> hidden;
    std::vector<s::GrulkPowerConfigUpdatedSignal> configs;
    void OnSpawn(const s::GrulkPowerSpawnSignal& signal) { spawns.push_back(signal.Entities); }
    void OnHidden(const s::EntityViewDisableRendererSignal& signal) { hidden.push_back(signal.Entity); }
    void OnConfig(const s::GrulkPowerConfigUpdatedSignal& signal) { configs.push_back(signal); }
};

// A base class, so that both buses exist and their signals are declared before the members of
// PowersLevel, the service among them, are built. The project bus comes first because the level
// bus is constructed from it.
struct PowersBuses {
    PowersBuses() {
        project.DeclareSignal<kq::lib::backend::TitleDataReceivedSignal>();
        s::DeclareLevelPlaySignals(bus);
    }
    di::SignalBus project;
    di::SignalBus bus{project};
};

// A board whose first row is full, with cells of row 1 left empty; bubbles by cell.
struct PowersLevel : PowersBuses {
    // The subscriptions come before SetupGrulkPower, since the configuration signal is fired
    // during that call and would otherwise be missed.
    explicit PowersLevel(int seed = 11) : seeds(seed) {
        bus.Subscribe<s::GrulkPowerSpawnSignal>(&heard, &Heard::OnSpawn);
        bus.Subscribe<s::EntityViewDisableRendererSignal>(&heard, &Heard::OnHidden);
        bus.Subscribe<s::GrulkPowerConfigUpdatedSignal>(&heard, &Heard::OnConfig);
        service.SetupGrulkPower(GrulkPowerType::Fairy, kq::lib::rack::BubbleColor::Color2, 12);
    }
    // Row 0: c coloured, m coloured and marked for powers, p coloured with a power, x without a
    // tag, . empty.
    void Fill(const std::string& row0) {
        for (int column = 0; column < static_cast<int>(row0.size()); ++column) {
            if (row0[static_cast<size_t>(column)] == '.') continue;
            auto entity = Bubble(kq::lib::rack::BubbleColor::Color3);
            if (row0[static_cast<size_t>(column)] == 'm') entity->AddComponent<GrulkPowerPlacementComponent>();
            if (row0[static_cast<size_t>(column)] == 'p') entity->AddComponent<GrulkPowerComponent>();
            // Replaces the coloured bubble made above with an entity without components, so it has
            // neither colour nor tag.
            if (row0[static_cast<size_t>(column)] == 'x') entity = std::make_shared<kq::lib::rack::HexCellEntity>();
            board.Put({column, 0}, entity);
        }
    }
    leveltest::Board board;
    boardtest::FakeConfigurationSource entityDefaults;
    kq::lib::rack::RackEntityFactory factory{entityDefaults, Classes()};
    PowersAsset assets;
    kq::lib::configuration::ConfigsProvider configs{assets, project, Classes()};
    ViewCreator views;
    boardtest::FixedSeedSource seeds;
    Heard heard;
    // Declared last because it is built from the members above; it is therefore also destroyed
    // before them.
    GrulkPowersService service{configs, bus, board.grid, factory, views, seeds, Classes()};
};


TEST(GrulkPowersService, SetupAnnouncesThePowerAndAmountZeroDoesNothing) {
    PowersLevel level;
    ASSERT_EQ(level.heard.configs.size(), 1u);
    EXPECT_EQ(level.heard.configs[0].PowerType, GrulkPowerType::Fairy);
    EXPECT_EQ(level.heard.configs[0].PowerColor, kq::lib::rack::BubbleColor::Color2);
    EXPECT_EQ(level.heard.configs[0].BubblesToCharge, 12);
    // Setup takes one random source from the seeds; the picks that follow draw on it.
    EXPECT_EQ(level.seeds.created, 1);
    level.Fill("ccccc");
    EXPECT_TRUE(level.service.SpawnGrulkPower(0).empty());
    EXPECT_TRUE(level.heard.spawns.empty());
}

TEST(GrulkPowersService, MarkedCellsArePreferredAndConvertedToRainbowPowers) {
    // Two of the five bubbles are marked, so a pick that ignored the marks would hit one with a
    // chance of 0.4; doing so for all seven seeds would have a chance of about 0.0016.
    for (int seed : {1, 2, 3, 5, 8, 13, 21}) {
        PowersLevel level(seed);
        level.Fill("cmcmc");
        const auto spawned = level.service.SpawnGrulkPower(1);
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_TRUE(spawned[0]->HasComponent<GrulkPowerPlacementComponent>()) << "seed " << seed;
        EXPECT_EQ(spawned[0]->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color,
                  kq::lib::rack::BubbleColor::Rainbow);
        const auto power = spawned[0]->GetComponent<GrulkPowerComponent>();
        ASSERT_NE(power, nullptr);  // the unknown model was skipped, the known one added
        EXPECT_EQ(power->PowerType, GrulkPowerType::Fairy);
        // One signal is fired, and it carries the same entities as the returned list.
        EXPECT_EQ(level.heard.spawns, (std::vector<std::vector<HexCellEntityPtr>>{spawned}));
    }
}

TEST(GrulkPowersService, TooFewCandidatesGiveANewHiddenRainbowBubbleBesideTheBoard) {
    PowersLevel level;
    level.Fill("c.pcx");  // two coloured bubbles without a power, one empty cell
    std::set<std::pair<int, int>> emptyBefore;
    // Taken before the spawn, because the new bubble's cell is no longer empty afterwards.
    for (const auto& cell : level.board.grid.GetAllOffsetCoordsOnScreen(true)) emptyBefore.insert({cell.x, cell.y});

    const auto spawned = level.service.SpawnGrulkPower(3);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(std::set<HexCellEntityPtr>(spawned.begin(), spawned.end()).size(), 3u);  // never one twice
    // Converted bubbles come first in the result: three were asked for and two could be converted,
    // so the one at index 2 is the new one.
    const auto& created = spawned[2];
    EXPECT_EQ(level.views.created, (std::vector<HexCellEntityPtr>{created}));
    EXPECT_EQ(level.heard.hidden, (std::vector<HexCellEntityPtr>{created}));
    const auto cell = created->OffsetPosition();
    EXPECT_TRUE(emptyBefore.contains({cell.x, cell.y}));
    EXPECT_EQ(level.board.grid.GetEntity(cell), created);
    bool touches = false;
    // Empty neighbouring cells come back as null, so a single non-null neighbour shows that the
    // new bubble is attached to others.
    for (const auto& neighbour : level.board.grid.GetNeighbouringEntities(cell)) touches = touches || neighbour != nullptr;
    EXPECT_TRUE(touches);
    for (const auto& entity : spawned) {
        EXPECT_EQ(entity->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color,
                  kq::lib::rack::BubbleColor::Rainbow);
        EXPECT_TRUE(entity->HasComponent<GrulkPowerComponent>());
    }
    // The two converted bubbles and the new one are announced together in one signal.
    EXPECT_EQ(level.heard.spawns.size(), 1u);
}

// Each call builds a fresh level, so nothing but the seed can change the result. The columns are
// compared in the order picked: four out of five gives 120 possible sequences, and seeds 42 and 7
// lead to different ones.
TEST(GrulkPowersService, TheSameSeedPicksTheSameCells) {
    const auto picks = [](int seed) {
        PowersLevel level(seed);
        level.Fill("ccccc");
        std::vector<int> columns;
        for (const auto& entity : level.service.SpawnGrulkPower(4)) columns.push_back(entity->OffsetPosition().x);
        return columns;
    };
    EXPECT_EQ(picks(42), picks(42));
    EXPECT_EQ(picks(7), picks(7));
    EXPECT_NE(picks(42), picks(7));
}

}  // namespace
