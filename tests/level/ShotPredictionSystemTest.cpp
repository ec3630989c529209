#include "level/shot/ShotPredictionSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/MultiMatcherTag.hpp"
#include "level/signals/LevelSignals.hpp"
#include "platform/engine/Log.hpp"

namespace {

using engine::Vector2Int;
using engine::Vector3;
using kq::lib::bubbleshooter::AimModel;
using kq::lib::bubbleshooter::EntityShotModel;
using kq::lib::bubbleshooter::RackColliderSet;
using kq::lib::bubbleshooter::ShotPredictionSystem;
using leveltest::Board;
using leveltest::Bubble;
namespace signals = kq::lib::bubbleshooter::signals;
namespace components = kq::lib::rack::components;

Vector3 Dir(float x, float y) {
    const float m = std::sqrt(x * x + y * y);
    return {x / m, y / m, 0.0f};
}

kq::lib::rack::HexCellEntityPtr ColorBomb() {
    auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
    entity->AddComponent<components::tags::ColorBombTag>();
    entity->AddComponent<components::TargetComponent>();
    return entity;
}

kq::lib::rack::HexCellEntityPtr MultiMatcher() {
    auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
    entity->AddComponent<components::tags::MultiMatcherTag>();
    entity->AddComponent<components::MultiMatchComponent>();
    return entity;
}

// A board with its prediction system on a bus that declares the level's shot signals.
class Prediction : public ::testing::Test {
protected:
    explicit Prediction(kq::qb::bubbleshooter::BubbleShooterConfiguration c = leveltest::Configuration())
        : board(6, c), system(Declared(bus), board.configuration, board.grid, board.colliders) {}
    static di::SignalBus& Declared(di::SignalBus& signalBus) {
        signals::DeclareShotSignals(signalBus);
        return signalBus;
    }
    std::optional<EntityShotModel> Shoot(Vector3 from, Vector3 direction,
                                         kq::lib::rack::HexCellEntityPtr entity = Bubble()) {
        return system.CalculateShot(AimModel(from, direction, std::move(entity)));
    }
    static void ExpectWaypoints(const EntityShotModel& shot, const std::vector<Vector3>& expected) {
        ASSERT_EQ(shot.Waypoints->size(), expected.size()) << shot.ToString();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR((*shot.Waypoints)[i].x, expected[i].x, 1e-4f) << "waypoint " << i;
            EXPECT_NEAR((*shot.Waypoints)[i].y, expected[i].y, 1e-4f) << "waypoint " << i;
            EXPECT_EQ((*shot.Waypoints)[i].z, expected[i].z) << "waypoint " << i;
        }
    }

    di::SignalBus bus;
    Board board;
    ShotPredictionSystem system;
    engine::CaptureLogSink log;
};

// Cell (c, 0) stands at x = c - 2, y = 8.75; the ceiling's lower face is at 9.125 and the walls'
// inner faces at x = +-2.5. A bubble is cast with radius 0.5 * 0.8 = 0.4.

TEST_F(Prediction, StraightUpIntoTheCeilingLandsInTheNearestFreeTopRowCell) {
    board.Put({0, 0});
    board.Put({1, 0});
    board.Put({2, 0});
    const auto shot = Shoot({1.2f, 1.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(shot.has_value());
    ExpectWaypoints(*shot, {{1.2f, 1.0f, -1.0f}, {1.2f, 9.125f - 0.4f, 0.0f}});
    EXPECT_EQ(shot->CollidedEntity, nullptr);
    EXPECT_EQ(shot->LandingGridCoord, (Vector2Int{3, 0}));
}

TEST_F(Prediction, TieBetweenCandidatesKeepsTheEarlierOne) {
    // Half-way between columns 1 and 2: both centres are equally far from the contact.
    const auto shot = Shoot({-0.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->LandingGridCoord, (Vector2Int{1, 0}));
    const Vector3 contact{-0.5f, 8.725f, 0.0f};
    EXPECT_EQ(system.ChooseClosestGridCoordinate({{2, 0}, {1, 0}}, contact), (Vector2Int{2, 0}));
    EXPECT_EQ(system.ChooseClosestGridCoordinate({{1, 0}, {2, 0}}, contact), (Vector2Int{1, 0}));
    EXPECT_EQ(system.ChooseClosestGridCoordinate({{0, 0}, {2, 0}, {1, 0}}, contact), (Vector2Int{2, 0}));
}

// A horizontal shot bounces between the walls until the cap: 50 wall points, each BorderSafeDistance
// inside the wall, then it lands in the top row nearest its last wall point; with the top row full
// there is nowhere to land.
TEST_F(Prediction, BounceCapLandsInTheTopRowOrCancelsWhenItIsFull) {
    const auto shot = Shoot({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->Waypoints->size(), 1u + ShotPredictionSystem::MAX_BOUNCES);
    for (std::size_t i = 1; i < shot->Waypoints->size(); ++i) {
        const float side = i % 2 == 1 ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ((*shot->Waypoints)[i].x, side * (2.5f - 0.4f - 0.05f)) << i;
    }
    EXPECT_EQ(shot->CollidedEntity, nullptr);
    EXPECT_EQ(shot->LandingGridCoord, (Vector2Int{0, 0}));  // the 50th contact is on the left wall

    board.FillRow(0);
    int cancelled = 0;
    bus.Subscribe<signals::AimingCancelledSignal>(&cancelled, [&cancelled] { ++cancelled; });
    bus.Fire(signals::AimingSignal{AimModel({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, Bubble())});
    EXPECT_EQ(cancelled, 1);
}

// The targeting power-up is cast with the power-up radius (0.3 * 0.8) and lands on the bubble it
// hits; the multi-matcher has no target component, so it is cast like a bubble and lands beside.
TEST_F(Prediction, ShotRadiusAndLandingByKindOfShotEntity) {
    const auto target = board.Put({2, 0});
    struct Case {
        const char* name;
        kq::lib::rack::HexCellEntityPtr entity;
        float x;
        bool hitsBubble;
        Vector2Int landing;
    };
    const std::vector<Case> cases = {
        {"colour bomb near", ColorBomb(), 0.6f, true, {2, 0}},
        {"colour bomb passing", ColorBomb(), 0.8f, false, {0, 0}},  // 0.5 + 0.24 < 0.8: reaches the ceiling
        {"multi-matcher", MultiMatcher(), 0.8f, true, {2, 1}},      // 0.5 + 0.4 > 0.8: touches, lands below right
        {"bubble", Bubble(), 0.8f, true, {2, 1}},
    };
    for (const Case& c : cases) {
        const auto shot = Shoot({c.x, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, c.entity);
        ASSERT_TRUE(shot.has_value()) << c.name;
        EXPECT_EQ(shot->CollidedEntity, c.hitsBubble ? target : nullptr) << c.name;
        EXPECT_EQ(shot->LandingGridCoord, c.landing) << c.name;
        if (!c.hitsBubble) {
            EXPECT_NEAR(shot->Waypoints->back().y, 9.125f - 0.24f, 1e-5f) << c.name;
        }
    }
}

// Two fixed aims with bounces, their waypoints worked out from the geometry.
TEST_F(Prediction, GoldenWaypointsOfTwoAims) {
    const auto intoCeiling = Shoot({0.0f, 1.0f, -1.0f}, Dir(1.0f, 1.0f));
    ASSERT_TRUE(intoCeiling.has_value());
    ExpectWaypoints(*intoCeiling, {{0.0f, 1.0f, -1.0f}, {2.05f, 3.1f, 0.0f}, {-2.05f, 7.25f, 0.0f}, {-0.575f, 8.725f, 0.0f}});
    EXPECT_EQ(intoCeiling->CollidedEntity, nullptr);
    EXPECT_EQ(intoCeiling->LandingGridCoord, (Vector2Int{1, 0}));

    board.FillRow(0);
    board.Put({0, 1});
    board.Put({1, 1});
    const auto intoBubble = Shoot({0.0f, 1.0f, -1.0f}, Dir(1.0f, 2.0f));
    ASSERT_TRUE(intoBubble.has_value());
    ExpectWaypoints(*intoBubble, {{0.0f, 1.0f, -1.0f}, {2.05f, 5.2f, 0.0f}, {0.6991057f, 7.9017886f, 0.0f}});
    EXPECT_EQ(intoBubble->CollidedEntity, board.grid.GetEntity(Vector2Int{3, 0}));
    EXPECT_EQ(intoBubble->LandingGridCoord, (Vector2Int{2, 1}));
}

// The colliders of a copy of the board 40 units to the right, cast with that RackShift, give the same
// shot in grid space: the first waypoint is the shooting point itself again once the shift is taken off.
TEST_F(Prediction, RackShiftIsTakenOffEveryWaypoint) {
    board.FillRow(0);
    board.Put({1, 1});
    const Vector3 shift{40.0f, 0.0f, 0.0f};
    RackColliderSet shifted(board.configuration, board.grid, shift);
    di::SignalBus otherBus;
    ShotPredictionSystem shiftedSystem(Declared(otherBus), board.configuration, board.grid, shifted);
    for (const Vector3 direction : {Dir(1.0f, 2.0f), Dir(-1.0f, 1.5f), Dir(0.0f, 1.0f)}) {
        const auto plain = Shoot({0.3f, 1.0f, -1.0f}, direction);
        const auto moved = shiftedSystem.CalculateShot(AimModel({0.3f, 1.0f, -1.0f}, direction, Bubble(), shift));
        ASSERT_TRUE(plain.has_value());
        ASSERT_TRUE(moved.has_value());
        ExpectWaypoints(*moved, *plain->Waypoints);
        EXPECT_EQ(moved->CollidedEntity, plain->CollidedEntity);
        EXPECT_EQ(moved->LandingGridCoord, plain->LandingGridCoord);
    }
}

// A border contact counts as the ceiling when its normal is within 1e-5 of straight down. A huge
// border disc below the ceiling gives normals tilted by about x / 1000.
TEST_F(Prediction, CeilingToleranceOnTheContactNormal) {
    board.colliders.AddObject("Dome", physics2d::Circle{{0.0f, 1005.0f}, 1000.0f}, leveltest::kBorderLayer);
    const auto nearlyStraight = Shoot({0.001f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(nearlyStraight.has_value());
    EXPECT_EQ(nearlyStraight->Waypoints->size(), 2u);
    EXPECT_EQ(nearlyStraight->LandingGridCoord, (Vector2Int{2, 0}));

    // Tilted by 2e-4 the contact is a wall: the shot is reflected downwards and leaves the board.
    EXPECT_FALSE(Shoot({0.2f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}).has_value());
    EXPECT_TRUE(log.Contains("direction didn't hit any object."));
}

TEST_F(Prediction, CopiesShareTheWaypointListAndAKeptShotIsNotReused) {
    const auto first = Shoot({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(first.has_value());
    EntityShotModel copy = *first;
    copy.Waypoints->back() = Vector3{9.0f, 9.0f, 0.0f};
    EXPECT_EQ(first->Waypoints->back(), (Vector3{9.0f, 9.0f, 0.0f}));

    const auto second = Shoot({1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->Waypoints, first->Waypoints);
    EXPECT_EQ(first->Waypoints->back(), (Vector3{9.0f, 9.0f, 0.0f}));
}

TEST_F(Prediction, TextForm) {
    EntityShotModel shot;
    shot.ShotEntity = Bubble();
    shot.LandingGridCoord = {1, 0};
    *shot.Waypoints = {{0.0f, 1.0f, -1.0f}, {0.5f, 8.5f, 0.0f}};
    EXPECT_EQ(shot.ToString(),
              "{ShotEntity = ColoredBubbleTag, CollidedEntity = , LandingGridCoord = (1, 0), "
              "Waypoints=[(0, 1, -1), (0.5, 8.5, 0)]}");
    shot.CollidedEntity = ColorBomb();
    shot.Waypoints->clear();
    EXPECT_EQ(shot.ToString(),
              "{ShotEntity = ColoredBubbleTag, CollidedEntity = ColorBombTag, LandingGridCoord = (1, 0), Waypoints=[]}");
}

// Each aiming sample is answered at once on the bus: a shot, or a cancellation with the warning of
// what went wrong.
class PredictionFailures : public Prediction {
protected:
    static kq::qb::bubbleshooter::BubbleShooterConfiguration WithLayerFive() {
        auto c = leveltest::Configuration();
        c.layersToDetectCollisionsIn |= static_cast<std::int32_t>(physics2d::LayerBit(5));
        return c;
    }
    PredictionFailures() : Prediction(WithLayerFive()) {
        bus.Subscribe<signals::ShotPredictionSignal>(this, [this](const signals::ShotPredictionSignal& s) {
            predicted.push_back(s.ShotModel);
        });
        bus.Subscribe<signals::AimingCancelledSignal>(&cancelled, [this] { ++cancelled; });
    }
    void Aim(Vector3 from, Vector3 direction, kq::lib::rack::HexCellEntityPtr entity = Bubble()) {
        bus.Fire(signals::AimingSignal{AimModel(from, direction, std::move(entity))});
    }
    std::vector<EntityShotModel> predicted;
    int cancelled = 0;
};

TEST_F(PredictionFailures, EachFailureCancelsTheSampleWithItsWarning) {
    board.colliders.AddObject("Ghost", physics2d::Circle{{-0.5f, 8.75f - 0.75f * 3}, 0.5f}, leveltest::kEntitiesLayer);
    board.colliders.AddObject("Lamp", physics2d::Box{{1.0f, 5.0f}, {0.5f, 0.5f}}, 5);
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 direction;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"nothing hit", {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f},
         "Shot prediction system: CircleCast (0.4 radius) from (0, 1) in (0, -1)direction didn't hit any object."},
        {"empty cell", {-0.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
         "Shot prediction system: No entity found for (1, 3) grid coordinates."},
        {"unknown object", {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
         "Shot prediction system: CircleCasted to unknown object - Lamp."},
    };
    for (const Case& c : cases) {
        log.Clear();
        const int before = cancelled;
        Aim(c.from, c.direction);
        EXPECT_EQ(cancelled, before + 1) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
    }
    log.Clear();
    Aim({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, nullptr);  // no entity to shoot: no warning
    EXPECT_EQ(cancelled, 4);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(predicted.empty());

    Aim({-2.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_EQ(predicted.size(), 1u);
    EXPECT_EQ(predicted[0].LandingGridCoord, (Vector2Int{0, 0}));
    EXPECT_EQ(cancelled, 4);
}

}  // namespace
