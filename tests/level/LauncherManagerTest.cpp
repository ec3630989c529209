/*
 * Fires one shot of each kind through a launcher manager and checks what lands on the grid, what
 * is announced and what is handed on for resolution. The launcher gets a real signal bus and grid,
 * in-memory power-up counts and a rack service that only records. Signal handlers and the rack
 * service append to one shared list, so the sequence of view, launch and resolution can be
 * compared as a whole. A separate test covers the in-memory power-up counts on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/components/BombComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "level/hopper/LauncherManager.hpp"
#include "tests/level/InMemoryPowerUpsService.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/level/HopperFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
namespace comp = kq::lib::rack::components;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::PowerUpType;

// Stands in for the rack so that a shot ends at the call to resolve it: the entity is recorded and
// nothing on the board is matched or dropped. The grid therefore still shows exactly what the
// launcher placed.
class RecordingRackService final : public kq::qb::bubbleshooter::IRackService {
public:
    explicit RecordingRackService(std::vector<std::string>& order) : order_(order) {}
    void ResolveRack(const HexCellEntityPtr& shotEntity) override {
        order_.push_back("resolve");
        resolved.push_back(shotEntity);
    }
    bool LoadLevelDataIntoHexGrid(const kq::qb::level::LevelModel&, kq::qb::level::LevelDifficulty,
                                  std::string*) override {
        return false;
    }
    void DropEntities(const kq::lib::rack::systems::ResolvedEntities&) override {}
    std::vector<HexCellEntityPtr> resolved;

private:
    // Refers to the fixture's list, which has to be declared before this service and outlive it.
    std::vector<std::string>& order_;
};

class LauncherManagerTest : public ::testing::Test {
protected:
    LauncherManagerTest() {
        s::DeclareLevelPlaySignals(bus);
        s::DeclareProjectLevelPlaySignals(bus);
        bus.Subscribe<s::EntityViewShotSignal>(this, [this](const s::EntityViewShotSignal& e) {
            order.push_back("view");
            viewed = e.Entity;
            viewParent = e.Parent;
        });
        bus.Subscribe<s::BubbleLaunchedSignal>(this, [this](const s::BubbleLaunchedSignal& e) {
            order.push_back("launched");
            launched = e.shotEntity;
        });
        // Has to be set before a shot, because the view signal carries this transform as the
        // parent.
        launcher.SetRackTransform(&rackRoot);
        powerUps.SetPowerUpAmount(PowerUpType::ColorBomb, 2);
        powerUps.SetPowerUpAmount(PowerUpType::MultiMatcher, 2);
    }

    // Builds a shot that always lands at (2, 1). A null collided entity stands for a shot that
    // reached the ceiling without touching a bubble.
    kq::lib::bubbleshooter::EntityShotModel Shot(HexCellEntityPtr entity, HexCellEntityPtr collided) {
        kq::lib::bubbleshooter::EntityShotModel shot;
        shot.ShotEntity = std::move(entity);
        shot.CollidedEntity = std::move(collided);
        shot.LandingGridCoord = {2, 1};
        return shot;
    }

    di::SignalBus bus;
    leveltest::Board board;
    boardtest::FakeConfigurationSource configs;
    kq::lib::rack::RackEntityFactory factory{configs, boardtest::BoardClasses()};
    kq::qb::bubbleshooter::InMemoryPowerUpsService powerUps;
    std::vector<std::string> order;
    RecordingRackService rack{order};
    kq::qb::bubbleshooter::LauncherManager launcher{bus, board.grid, powerUps, rack};
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    // This reference is initialized by creating an object in the scene, so the loop and the scene
    // manager have to be declared above it.
    engine::Transform& rackRoot = hoppertest::OpenScene(loop, scenes).CreateObject("Rack").GetTransform();
    engine::Transform* viewParent = nullptr;
    HexCellEntityPtr viewed;
    HexCellEntityPtr launched;
};

TEST_F(LauncherManagerTest, EachKindOfShotPlacesOrMergesTheRightEntityBeforeTheResolution) {
    enum class Kind { PlainBubble, ColorBombOnABubble, ColorBombAtTheCeiling, MultiMatcher };
    for (const Kind kind : {Kind::PlainBubble, Kind::ColorBombOnABubble, Kind::ColorBombAtTheCeiling, Kind::MultiMatcher}) {
        SCOPED_TRACE(static_cast<int>(kind));
        order.clear();
        rack.resolved.clear();
        // All passes share one board, so the landing cell is emptied first; otherwise the bubble
        // placed by an earlier pass would make the checks for an empty cell fail.
        board.grid.ClearCoordinate(engine::Vector2Int{2, 1});
        // A fresh target for every pass, so that components merged into the last one cannot
        // satisfy or spoil the checks of this one.
        const auto target = board.Put({1, 0}, leveltest::Bubble(BubbleColor::Color2));
        HexCellEntityPtr shotEntity;
        HexCellEntityPtr collided;
        switch (kind) {
            case Kind::PlainBubble: shotEntity = leveltest::Bubble(BubbleColor::Color3); collided = target; break;
            case Kind::ColorBombOnABubble: shotEntity = factory.GetPowerUpEntity(PowerUpType::ColorBomb); collided = target; break;
            case Kind::ColorBombAtTheCeiling: shotEntity = factory.GetPowerUpEntity(PowerUpType::ColorBomb); break;
            case Kind::MultiMatcher: shotEntity = factory.GetPowerUpEntity(PowerUpType::MultiMatcher); collided = target; break;
        }
        // Read before each shot because the passes draw on the same supply: the two color bombs go
        // from 2 to 1 and then to 0.
        const int bombsBefore = powerUps.GetPowerUpAmount(PowerUpType::ColorBomb);
        const int matchersBefore = powerUps.GetPowerUpAmount(PowerUpType::MultiMatcher);

        launcher.ShootPrimaryBubble(Shot(shotEntity, collided));

        EXPECT_EQ(viewed, shotEntity);
        EXPECT_EQ(viewParent, &rackRoot);
        const auto landed = board.grid.GetEntity(engine::Vector2Int{2, 1});
        switch (kind) {
            case Kind::PlainBubble:
                EXPECT_EQ(landed, shotEntity);
                // An assertion and not an expectation, because the next line reads through the
                // pointer.
                ASSERT_NE(shotEntity->GetComponent<comp::TriggerComponent>(), nullptr);
                EXPECT_EQ(shotEntity->GetComponent<comp::TriggerComponent>()->Radius, 1);
                EXPECT_EQ(launched, shotEntity);
                break;
            // The bomb's effects move into the bubble it hit, and that bubble is announced in
            // place of the bomb. Its own tag stays and the bomb's tag is not added, so code that
            // goes by tags still sees a colored bubble.
            case Kind::ColorBombOnABubble:
                EXPECT_EQ(landed, nullptr) << "a targeting power-up is not placed";
                EXPECT_EQ(launched, target);
                EXPECT_NE(target->GetComponent<comp::RecolorComponent>(), nullptr);
                EXPECT_NE(target->GetComponent<comp::BombComponent>(), nullptr);
                EXPECT_NE(target->GetComponent<comp::TargetComponent>(), nullptr);
                EXPECT_FALSE(target->HasComponent<comp::tags::ColorBombTag>()) << "tags are not copied";
                EXPECT_TRUE(target->HasComponent<comp::tags::ColoredBubbleTag>());
                EXPECT_EQ(powerUps.GetPowerUpAmount(PowerUpType::ColorBomb), bombsBefore - 1);
                break;
            // Without a collided bubble there is nothing to merge into, but the power-up is still
            // used up. The target is on the board next to the landing cell and must stay as it
            // was, which shows that the launcher does not look for a neighbor itself.
            case Kind::ColorBombAtTheCeiling:
                EXPECT_EQ(landed, nullptr);
                EXPECT_EQ(launched, nullptr) << "no affected entity";
                EXPECT_FALSE(target->HasComponent<comp::RecolorComponent>());
                EXPECT_EQ(powerUps.GetPowerUpAmount(PowerUpType::ColorBomb), bombsBefore - 1);
                break;
            // The opposite of the color bomb: this power-up takes the landing cell itself and
            // passes nothing to the bubble it hit. Unlike a plain bubble it gets no trigger
            // component.
            case Kind::MultiMatcher:
                EXPECT_EQ(landed, shotEntity);
                EXPECT_EQ(launched, shotEntity);
                EXPECT_FALSE(shotEntity->HasComponent<comp::TriggerComponent>());
                EXPECT_FALSE(target->HasComponent<comp::MultiMatchComponent>());
                EXPECT_EQ(powerUps.GetPowerUpAmount(PowerUpType::MultiMatcher), matchersBefore - 1);
                break;
        }
        if (kind == Kind::PlainBubble) {
            EXPECT_EQ(powerUps.GetPowerUpAmount(PowerUpType::ColorBomb), bombsBefore);
            EXPECT_EQ(powerUps.GetPowerUpAmount(PowerUpType::MultiMatcher), matchersBefore);
        }
        // The view signal has to come first and the resolution last, since resolving works on the
        // entity that the launch has just settled.
        EXPECT_EQ(order, (std::vector<std::string>{"view", "launched", "resolve"}));
        ASSERT_EQ(rack.resolved.size(), 1u);
        // Holds for the ceiling shot too, where both are null: the rack is asked to resolve even
        // when no entity was affected.
        EXPECT_EQ(rack.resolved[0], launched);
    }
}

TEST(InMemoryPowerUpsServiceTest, ConsumingLowersTheCountButNeverAnUnlimitedOneNorBelowZero) {
    // Created before the service is used so that the error logged by the second consumption is
    // captured.
    engine::CaptureLogSink log;
    kq::qb::bubbleshooter::InMemoryPowerUpsService service;
    service.SetPowerUpAmount(PowerUpType::ColorRemover, 1);
    service.ConsumePowerUp(PowerUpType::ColorRemover);
    EXPECT_EQ(service.GetPowerUpAmount(PowerUpType::ColorRemover), 0);
    service.ConsumePowerUp(PowerUpType::ColorRemover);
    EXPECT_EQ(service.GetPowerUpAmount(PowerUpType::ColorRemover), 0);
    EXPECT_TRUE(log.Contains("No ColorRemover left to consume"));
    // No amount was ever set for this type, so only the unlimited state keeps the consumption from
    // logging an error. The count still reads 0, and the total of one error at the end comes from
    // the color remover.
    service.SetPowerupUnlimited(PowerUpType::ClearVisibleRack, true);
    service.ConsumePowerUp(PowerUpType::ClearVisibleRack);
    EXPECT_TRUE(service.IsPowerupUnlimited(PowerUpType::ClearVisibleRack));
    EXPECT_EQ(service.GetPowerUpAmount(PowerUpType::ClearVisibleRack), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
