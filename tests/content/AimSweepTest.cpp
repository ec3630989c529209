// The packed board geometry leaves no way out: on an empty board of every size the funnel uses,
// from every launcher position the camera can give, every aim within the angle limits meets a
// wall or the ceiling, and the ceiling ends the flight within the bounce limit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "PackedContent.hpp"
#include "board/RackAnchors.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/config/GameModesConfiguration.hpp"
#include "level/funnels/FunnelModel.hpp"
#include "level/shot/RackColliderSet.hpp"
#include "level/shot/ShotPredictionSystem.hpp"
#include "level/signals/LevelSignals.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace contenttest;
using engine::Vector3;
using kq::lib::bubbleshooter::AimModel;
using kq::lib::bubbleshooter::RackColliderSet;
using kq::lib::bubbleshooter::ShotPredictionSystem;
using kq::qb::bubbleshooter::BubbleShooterConfiguration;
using kq::qb::bubbleshooter::CameraRigManager;
namespace components = kq::lib::rack::components;

constexpr float kPi = 3.14159265358979f;

// Builds one of the two kinds of shot the sweep casts: a colour bomb that carries a target
// component, or a plain bubble of Color1. The board is empty, so one colour is enough.
kq::lib::rack::HexCellEntityPtr Shot(bool powerUp) {
    auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
    if (powerUp) {
        entity->AddComponent<components::tags::ColorBombTag>();
        entity->AddComponent<components::TargetComponent>();
    } else {
        entity->AddComponent<components::tags::ColoredBubbleTag>();
        entity->AddComponent<components::BubbleColorComponent>()->Color = kq::lib::rack::BubbleColor::Color1;
    }
    return entity;
}

TEST(AimSweep, EveryAimFromEveryLauncherPositionEndsAtTheCeiling) {
    const auto configuration = Config<BubbleShooterConfiguration>();
    const auto modes = Config<kq::qb::bubbleshooter::GameModesConfiguration>();
    ASSERT_TRUE(configuration.has_value());
    ASSERT_TRUE(modes.has_value());
    // A missing bundle becomes an empty optional, so the assertion below reports it instead of a
    // null dereference. Once that has passed, the loop over the levels can use the bundle
    // directly.
    const auto funnelText = Bundle("commons_levels") ? Bundle("commons_levels")->Text("main") : std::nullopt;
    ASSERT_TRUE(funnelText.has_value());
    const auto funnel = kq::lib::serialization::JsonRecord::FromJson<kq::qb::level::FunnelModel>(*funnelText);
    ASSERT_TRUE(funnel.has_value());

    // The board sizes and game modes of the funnel, each once.
    std::set<std::pair<int, int>> boards;
    // The set keeps one entry per pair of row count and mode: two levels with 12 rows and mode 0
    // are swept once, while 12 rows in another mode is a separate board, because the camera
    // framing depends on the mode.
    for (const auto& id : funnel->Levels) {
        const auto text = Bundle("commons_levels")->Text(id);
        ASSERT_TRUE(text.has_value()) << id;
        const Json level = Json::parse(*text);
        boards.insert({level.value("RowCount", -1), level["GameModeModel"].value("GameModeType", 0)});
    }

    const float h = configuration->HexCellSize().y;
    const float minAngle = configuration->MinShootingAngle();
    // Above 0 every direction in the sweep has an upward part, and below 90 the range from the
    // minimum to 180 minus the minimum is not empty.
    ASSERT_GT(minAngle, 0.0f);
    ASSERT_LT(minAngle, 90.0f);
    engine::CaptureLogSink log;  // the camera rig runs without its scene view here
    int casts = 0;
    for (const auto& [rowCount, mode] : boards) {
        SCOPED_TRACE("rows " + std::to_string(rowCount) + ", mode " + std::to_string(mode));
        const auto framing = modes->GetConfiguration(static_cast<kq::qb::GameModeType>(mode));
        ASSERT_TRUE(framing.has_value()) << "no camera framing for the mode";
        kq::lib::rack::HexGridService grid(*configuration);
        grid.CreateHexGrid(rowCount);
        // Sets the static rack position, from which the height of row zero is read below, so it
        // has to run for each board before that read.
        kq::lib::rack::RackAnchors::PlaceRack(*configuration, grid.Columns(), grid.Rows());
        RackColliderSet colliders(*configuration, grid);
        di::SignalBus bus;
        kq::lib::bubbleshooter::signals::DeclareShotSignals(bus);
        ShotPredictionSystem prediction(bus, *configuration, grid, colliders);
        CameraRigManager camera(*configuration, grid);
        camera.Initialize(framing->RackViewConfig());

        const float rackWidth = configuration->HexCellSize().x * static_cast<float>(grid.Columns());
        const float rowZeroY = kq::lib::rack::RackAnchors::RackPosition.y;
        // Rows for which the camera stops at the same height give the same launcher height, and
        // the set drops these repeats so that no identical cast is made twice.
        std::set<float> launcherHeights;
        for (int row = 0; row < grid.Rows(); ++row) {
            launcherHeights.insert(camera.CalculateCameraPositionForRow(row).y - configuration->HopperVerticalPosition());
        }
        for (const float launcherY : launcherHeights) {
            EXPECT_GT(launcherY, h / 2) << "the launcher stands below the lower end of the side walls";
            // Goes in one-degree steps from the lowest aim on one side, over straight up at 90, to
            // its mirror image. A minimum of 10 would give 161 angles, from 10 to 170. The small
            // tolerance keeps the last angle in when it lands on the limit but rounding puts it
            // slightly above.
            for (float degrees = minAngle; degrees <= 180.0f - minAngle + 1e-3f; degrees += 1.0f) {
                for (const bool powerUp : {false, true}) {
                    const float radians = degrees * kPi / 180.0f;
                    // A unit vector in the board's plane, with 0 degrees pointing along positive
                    // x.
                    const Vector3 direction{std::cos(radians), std::sin(radians), 0.0f};
                    const auto shot = prediction.CalculateShot(AimModel({0.0f, launcherY, 0.0f}, direction, Shot(powerUp)));
                    ++casts;
                    // Fatal, since the checks below read the shot's waypoints.
                    ASSERT_TRUE(shot.has_value()) << "the cast at " << degrees << " degrees from y " << launcherY
                                                  << " escapes";
                    // The grid holds no entities, so only a wall or the ceiling can have been met.
                    EXPECT_EQ(shot->CollidedEntity, nullptr);
                    ASSERT_LE(shot->Waypoints->size(), static_cast<size_t>(ShotPredictionSystem::MAX_BOUNCES))
                        << "the bounce limit ended the flight at " << degrees << " degrees";
                    // The last waypoint is where the flight ends. It must lie above the centre
                    // line of row zero and strictly between the side walls, which tells an end at
                    // the ceiling from one at a wall. The launcher stands at x = 0 and the rack is
                    // taken as centred there, hence half the width on each side.
                    const Vector3 end = shot->Waypoints->back();
                    EXPECT_GT(end.y, rowZeroY) << degrees << " degrees";
                    EXPECT_LT(std::fabs(end.x), rackWidth / 2) << degrees << " degrees";
                    // Only the coloured bubble is checked for a landing cell, which on an empty
                    // board has to be in the top row, row 0. Its column is left open.
                    if (!powerUp) {
                        EXPECT_EQ(shot->LandingGridCoord.y, 0) << degrees << " degrees";
                    }
                }
            }
        }
    }
    // Without this, a funnel that lists no levels would skip every loop and pass without a single
    // cast.
    EXPECT_GT(casts, 0);
    // The rack position is static and outlives this test, so it is put back to zero for whatever
    // runs next in the same process.
    kq::lib::rack::RackAnchors::RackPosition = {};
}

}  // namespace
