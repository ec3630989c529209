/*
 * Drives the camera rig and its manager on a real scene with a fixed-step loop. The manager turns
 * rows into camera positions and starts moves, and the view fits the field to the screen and
 * carries the tweens out. Moves and fades progress only while frames run, so tests start one, run
 * enough frames for its duration and then look at the result. The screen facts must be in place
 * before the rig is initialised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/RackAnchors.hpp"
#include "board/grid/HexGridService.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "level/camera/CameraRigView.hpp"
#include "level/signals/LevelCompleteLabelStateEnteredSignal.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

using engine::Vector3;
using kq::qb::bubbleshooter::BubbleShooterConfiguration;
using kq::qb::bubbleshooter::CameraRigManager;
using kq::qb::bubbleshooter::CameraRigView;
using kq::qb::bubbleshooter::RackViewConfig;
using LevelCompleteLabel = kq::lib::bubbleshooter::signals::LevelCompleteLabelStateEnteredSignal;

constexpr float Pi = 3.14159265358979f;

// Rows are three quarters of a cell height apart, 0.75 * 0.56 = 0.42, and the position and
// duration checks below build on that pitch.
BubbleShooterConfiguration MakeConfiguration() {
    BubbleShooterConfiguration c;
    c.gameplayFieldSize = {6.0f, 10.0f};  // aspect 0.6
    c.cameraFieldOfView = 60.0f;
    c.rowsOnScreen = 12;
    c.hexCellSize = {0.5f, 0.56f};
    c.rackScrollSpeed = 4.0f;
    c.minRackScrollTime = 0.25f;
    c.rackIntroScrollSpeed = 2.0f;
    c.rackIntroScrollFastSpeed = 8.0f;
    c.maxColumns = 11;
    return c;
}

// A level scene with the rig (three perspective cameras and an inner container), the grid and
// the manager, on a fixed-step loop with tweens.
class CameraRigTest : public ::testing::Test {
protected:
    // The screen size is a parameter because the device facts are set here, before the view
    // exists, and a derived fixture can choose another shape this way.
    explicit CameraRigTest(int screenWidth = 1080, int screenHeight = 1920) {
        engine::DeviceFacts facts;
        facts.ScreenWidth = screenWidth;
        facts.ScreenHeight = screenHeight;
        engine::Device::SetFacts(facts);
        kq::lib::rack::RackAnchors::RackPosition = {-2.5f, 4.0f, 0.0f};
        bus.DeclareSignal<LevelCompleteLabel>();
        scenes.RegisterScene("level", 0, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        // The cameras hang under an inner object and not directly under the rig, so that a shake
        // can move them without touching the rig's own position.
        auto& rigObject = scenes.CreateObject("rig");
        auto& inner = scenes.CreateObject("inner");
        inner.GetTransform().SetParent(&rigObject.GetTransform());
        std::vector<render::Camera*> cameras;
        for (const char* name : {"background", "bubbles", "platform"}) {
            auto& o = scenes.CreateObject(name);
            o.GetTransform().SetParent(&inner.GetTransform());
            auto& camera = o.AddComponent<render::Camera>();
            camera.SetOrthographic(false);
            cameras.push_back(&camera);
        }
        view = &rigObject.AddComponent<CameraRigView>();
        view->Construct(configuration, 0.5f, &bus);
        view->SetCameras(cameras[0], cameras[1], cameras[2], cameras);
        view->SetInnerContainer(&inner.GetTransform());
        // Runs when the view asks for a border. The portrait test expects that not to happen, and
        // the wide one checks the object made here.
        view->SetBorderFactory([this](engine::Transform& rig) {
            auto& border = scenes.CreateObject("border");
            border.GetTransform().SetParent(&rig, false);
            return &border;
        });
        grid.CreateHexGrid(30);
        manager.SetCameraRigView(*view);
        // Collects each reported row in order. Tests clear the list before the move they are
        // interested in.
        manager.RowUpdated.Add(this, [this](int row) { rows.push_back(row); });
    }
    // The device facts are global, so they are put back for whatever test runs next.
    ~CameraRigTest() override { engine::Device::ResetFacts(); }

    // Applies the rack settings and then places the rig at the top of the board, the starting
    // position for most tests.
    void InitializeWith(RackViewConfig config) {
        manager.Initialize(config);
        manager.ResetPositionToTopOfRack();
    }

    di::SignalBus bus;  // outlives the scene, whose rig unsubscribes when destroyed
    input::TouchInput touch;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    // Declared before the grid and the manager, since both are constructed from it.
    BubbleShooterConfiguration configuration = MakeConfiguration();
    kq::lib::rack::HexGridService grid{configuration};
    CameraRigManager manager{configuration, grid};
    CameraRigView* view = nullptr;
    std::vector<int> rows;
};

// The screen's aspect of 1080 / 1920 = 0.5625 is below the field's 0.6, so the visible height
// grows to 6 / 0.5625, about 10.67, to keep all 6 units of width in view. Half of that over tan 30
// degrees puts the rig about 9.24 in front of the board.
TEST_F(CameraRigTest, APortraitScreenNarrowerThanTheFieldFitsItsWidthWithoutBorders) {
    InitializeWith({});
    const float visible = 0.6f * 10.0f / 0.5625f;
    EXPECT_NEAR(view->RigPositionZ(), -(visible * 0.5f) / std::tan(30.0f * Pi / 180.0f), 1e-4f);
    EXPECT_NEAR(view->Position().z, view->RigPositionZ(), 1e-5f);
    EXPECT_NEAR(manager.GameplayFieldDistance(), -view->RigPositionZ(), 1e-6f);
    EXPECT_FLOAT_EQ(view->Bubbles()->FieldOfView(), 60.0f);
    EXPECT_EQ(view->WidescreenBorder(), nullptr);

    // A touch at the screen's edges, projected at the field distance, lands on the board plane
    // exactly at the field's sides.
    engine::Transform& rig = manager.Transform();
    // Both points are at half the screen height, so their y must equal the rig's.
    const Vector3 left = view->Bubbles()->ScreenToWorldPoint({0, 960, manager.GameplayFieldDistance()});
    const Vector3 right = view->Bubbles()->ScreenToWorldPoint({1080, 960, manager.GameplayFieldDistance()});
    EXPECT_NEAR(left.z, 0.0f, 1e-4f);
    EXPECT_NEAR(right.x - left.x, 6.0f, 1e-3f);
    EXPECT_NEAR(left.y, rig.Position().y, 1e-4f);
    // The touch layer projects through the rig once the manager is initialised.
    input::ScriptedTouchSource script;
    script.Down(0, {540, 1920});
    touch.SetSource(&script);
    touch.Update(1.0f / 60);
    manager.Initialize({});
    // The finger was already down before the manager was initialised again, and the top edge of
    // the screen must now map to half the visible height above the rig.
    touch.Update(1.0f / 60);
    const Vector3 top = touch.Fingers().at(0).GetWorldPosition(manager.GameplayFieldDistance());
    EXPECT_NEAR(top.z, 0.0f, 1e-4f);
    EXPECT_NEAR(top.y - rig.Position().y, visible * 0.5f, 1e-3f);
}

// The same rig on a landscape screen, with an aspect of about 1.78 against the field's 0.6.
class WideScreenCameraRigTest : public CameraRigTest {
protected:
    WideScreenCameraRigTest() : CameraRigTest(1920, 1080) {}
};

TEST_F(WideScreenCameraRigTest, AScreenWiderThanTheFieldFitsItsHeightAndGetsBorders) {
    auto& blitObject = scenes.CreateObject("blit");
    auto& blitCamera = blitObject.AddComponent<render::Camera>();
    // Set before the rig is initialised, which is when its field of view is worked out.
    view->SetBlitCamera(&blitCamera, 1.0f);
    InitializeWith({});
    // Here the height of 10 decides: 5 / tan 30 degrees gives a distance of about 8.66, and the
    // spare width at the sides calls for borders.
    EXPECT_NEAR(view->RigPositionZ(), -5.0f / std::tan(30.0f * Pi / 180.0f), 1e-4f);
    ASSERT_NE(view->WidescreenBorder(), nullptr);
    EXPECT_NEAR(view->WidescreenBorder()->GetTransform().Position().z, 0.0f, 1e-4f);  // in the board plane
    // Converts the vertical 60 degrees into the horizontal angle for this aspect: tan 30 degrees *
    // 1.78 is about 1.03, which gives roughly 91.5 degrees.
    const float expectedBlit = 2.0f * std::atan(std::tan(30.0f * Pi / 180.0f) * (1920.0f / 1080.0f)) * 180.0f / Pi;
    EXPECT_NEAR(blitCamera.FieldOfView(), expectedBlit, 1e-3f);

    // The level-complete label fades the borders out and then switches them off.
    bus.Fire(LevelCompleteLabel{});
    // After 15 frames the fade is still under way and the border must stay active. After 35 it is
    // over, and the object is switched off only then.
    loop.RunFrames(15);
    EXPECT_GT(view->BorderAlpha(), 0.0f);
    EXPECT_TRUE(view->WidescreenBorder()->ActiveSelf());
    loop.RunFrames(20);
    EXPECT_FLOAT_EQ(view->BorderAlpha(), 0.0f);
    EXPECT_FALSE(view->WidescreenBorder()->ActiveSelf());
}

// Rows 0 to 11 fill the 12 rows of a screen, so boards ending above row 11 share one position. It
// is the full screen's -0.72 raised by the additional 1.5, giving 0.78.
TEST_F(CameraRigTest, ABoardShorterThanAScreenSitsTheExtraSpaceHigher) {
    RackViewConfig config;
    config.endOfRackAdditionalSpace = 1.5f;
    InitializeWith(config);
    const float cell = configuration.hexCellSize.y;
    const float fullScreenTop = 4.0f + cell * 0.5f - 5.0f;  // row 11: the first screen exactly
    EXPECT_NEAR(manager.CalculateCameraPositionForRow(11).y, fullScreenTop, 1e-5f);
    for (int shortBoard : {0, 5, 10}) {
        EXPECT_NEAR(manager.CalculateCameraPositionForRow(shortBoard).y, fullScreenTop + 1.5f, 1e-5f) << shortBoard;
    }
    // Deeper boards scroll by whole rows and hide part of the top row.
    config.topRowHideAmount = 0.5f;
    InitializeWith(config);
    // Row 13 lies two rows past the first screen, and the hidden half row makes it 2.5 rows of
    // 0.42, so the camera sits 1.05 lower.
    EXPECT_NEAR(manager.CalculateCameraPositionForRow(13).y, fullScreenTop - 2.5f * cell * 0.75f, 1e-5f);
}

// The check starts at row 12 because shorter boards share one camera position, from which the row
// could not be recovered.
TEST_F(CameraRigTest, RowsAndCameraPositionsRoundTrip) {
    RackViewConfig config;
    config.topRowHideAmount = 0.5f;
    InitializeWith(config);
    for (int row = 12; row <= 30; ++row) {  // from the first scrolled screen on
        EXPECT_EQ(manager.CalculateRowForCameraPosition(manager.CalculateCameraPositionForRow(row)), row) << row;
    }
}

TEST_F(CameraRigTest, AScrollDownThreeRowsReportsEachRowInOrder) {
    RackViewConfig config;
    config.topRowHideAmount = 0.5f;
    InitializeWith(config);
    // Brings the camera to a known scrolled row first. The rows reported on the way are discarded
    // before the measured move.
    float duration = manager.MoveToRow(14);
    loop.RunFrames(static_cast<int>(duration * 60) + 2);
    rows.clear();
    duration = manager.MoveToRow(17);
    // Three rows of 0.42 at speed 4 take 0.315 seconds, longer than the 0.25 minimum.
    EXPECT_NEAR(duration, std::max(0.25f, 3 * 0.75f * configuration.hexCellSize.y / 4.0f), 1e-5f);
    // The cast drops the fraction of a frame, and the two extra frames make up for it: 0.315 * 60
    // = 18.9 becomes 18 + 2 = 20.
    loop.RunFrames(static_cast<int>(duration * 60) + 2);
    EXPECT_EQ(rows, (std::vector<int>{15, 16, 17}));
    EXPECT_EQ(manager.CurrentCameraRow(), 17);
    rows.clear();
    duration = manager.MoveToRow(15);
    loop.RunFrames(static_cast<int>(duration * 60) + 2);
    // The row the camera leaves, 17, is not reported, and the target row is.
    EXPECT_EQ(rows, (std::vector<int>{16, 15}));  // upwards, in the order passed
}

// A distance of 0.005 counts as already there: the duration is 0 and the callback runs inside the
// call, without waiting for a frame.
TEST_F(CameraRigTest, AMoveOntoThePositionCompletesAtOnce) {
    InitializeWith({});
    const Vector3 here = view->Position();
    int completed = 0;
    EXPECT_EQ(view->Move({here.x + 0.005f, here.y, 0}, 4.0f, 1.0f, tween::Ease::Linear, 0.0f, [&] { ++completed; }),
              0.0f);
    EXPECT_EQ(completed, 1);
    // A far move takes distance / speed, or the minimum time when that is longer.
    EXPECT_FLOAT_EQ(view->Move({here.x, here.y - 8.0f, 0}, 4.0f, 1.0f, tween::Ease::Linear, 0.0f, nullptr), 2.0f);
    // No frame has run since the previous move started, so the camera is still at its old
    // position. Two units at speed 4 would take 0.5 seconds, and the minimum of 1 wins.
    EXPECT_FLOAT_EQ(view->Move({here.x, here.y - 2.0f, 0}, 4.0f, 1.0f, tween::Ease::Linear, 0.0f, nullptr), 1.0f);
}

// Distance over speed has no usable result at speed 0, so the move falls back to the minimum time
// and logs an error, yet still arrives and completes.
TEST_F(CameraRigTest, AScrollSpeedOfZeroTakesTheMinimumTimeAndSaysSo) {
    InitializeWith({});
    engine::CaptureLogSink log;
    const Vector3 start = view->Position();
    int completed = 0;
    const float duration =
        view->Move({start.x, start.y - 3.0f, 0}, 0.0f, 0.5f, tween::Ease::Linear, 0.0f, [&] { ++completed; });
    EXPECT_FLOAT_EQ(duration, 0.5f);
    EXPECT_TRUE(log.Contains("not above 0", engine::LogLevel::Error));
    // At 60 frames a second, 32 frames cover a little more than the 0.5 second move.
    loop.RunFrames(32);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(view->Position().y, start.y - 3.0f, 1e-4f);
    EXPECT_NEAR(view->Position().z, view->RigPositionZ(), 1e-5f);  // the depth never changes
}

// Zero and negative overrides leave the configured speed of 4 in force. Initialising the same
// manager repeatedly must also not carry an earlier override over.
TEST_F(CameraRigTest, TheSpeedOverrideAppliesOnlyAboveZero) {
    const struct {
        float override_;
        float expected;
    } cases[] = {{-1.0f, 4.0f}, {0.0f, 4.0f}, {7.0f, 7.0f}};
    for (const auto& c : cases) {
        RackViewConfig config;
        config.rackScrollSpeedOverride = c.override_;
        manager.Initialize(config);
        EXPECT_FLOAT_EQ(manager.RackScrollSpeed(), c.expected) << c.override_;
    }
}

// Looks once during the shake, after 10 of its 30 frames, and once after it has ended. The rig's
// own position stays exact meanwhile, so row calculations are not disturbed.
TEST_F(CameraRigTest, ShakingMovesOnlyTheInnerContainerAndEndsAtRest) {
    InitializeWith({});
    // The container is reached as the parent of the bubbles camera, the link set up in the
    // fixture.
    engine::Transform* inner = view->Bubbles()->GetTransform().Parent();
    const Vector3 rigBefore = view->Position();
    manager.Shake(0.5f, {0.3f, 0.3f, 0}, 10);
    loop.RunFrames(10);
    EXPECT_GT(inner->LocalPosition().Magnitude(), 0.0f);
    EXPECT_EQ(view->Position(), rigBefore);
    loop.RunFrames(30);
    // An exact comparison: the container must return to zero itself, not merely close to it.
    EXPECT_EQ(inner->LocalPosition(), Vector3::Zero());
}

// The platform camera gets unusual values first, so that finding 42 and 77 on the canvas camera
// proves they were copied when it was linked.
TEST_F(CameraRigTest, ALinkedCanvasCameraTakesThePlatformProjectionAndFollowsTheRig) {
    InitializeWith({});
    view->Platform()->SetFieldOfView(42.0f);
    view->Platform()->SetFarClipPlane(77.0f);
    auto& canvasObject = scenes.CreateObject("canvas");
    auto& canvas = canvasObject.AddComponent<render::Camera>();
    manager.SetLinkedCanvasCamera(&canvas);
    EXPECT_FALSE(canvas.Orthographic());
    EXPECT_FLOAT_EQ(canvas.FieldOfView(), 42.0f);
    EXPECT_FLOAT_EQ(canvas.FarClipPlane(), 77.0f);
    // After linking, the canvas camera has to travel along with a scroll although it is not a
    // child of the rig.
    const float duration = manager.MoveToRow(20);
    loop.RunFrames(static_cast<int>(duration * 60) + 2);
    EXPECT_EQ(canvas.GetTransform().Position(), view->Position());
}

}  // namespace
