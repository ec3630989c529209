/*
 * Flies an escort object along waypoint paths and checks its timing, sounds, animator state,
 * waypoint reports, ghost tint and turn. A movement signal fired on the level bus starts a flight
 * or queues behind a running one; the view answers with sound, waypoint and completion signals,
 * which the fixture gathers in three lists. Tests step the frame loop until a completion arrives
 * and compare the frames used with the expected seconds at 60 frames per second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/scene/EscortObjectView.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::qb::view::EscortObjectView;

// The buses come first and the loop before the tweens and scenes built on it; the order of these
// members must be kept.
class EscortObjectViewTest : public ::testing::Test {
protected:
    EscortObjectViewTest() {
        // The sound signal is declared and heard on the project bus, while the view is given the
        // level bus, so the sounds must reach the parent to be counted.
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        s::DeclareProjectLevelPlaySignals(project);
        s::DeclareLevelPlaySignals(bus);
        project.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            &sounds, [this](const kq::lib::audio::PlayAudioEventSignal& a) { sounds.push_back(a.AudioEventId()); });
        // Stores the frame number of each completion, so the list gives both how many there were
        // and when they came.
        bus.Subscribe<s::EscortObjectMovementCompleteSignal>(&completions, [this] {
            completions.push_back(loop.FramesRun());
        });
        bus.Subscribe<s::EscortObjectWaypointChangedSignal>(
            &changes, [this](const s::EscortObjectWaypointChangedSignal& c) { changes.push_back(c); });
        scenes.RegisterScene("escort", 1, {});
        scenes.LoadScene("escort");
        loop.RunFrame();
        auto& object = scenes.CreateObject("EscortObject");
        body = &scenes.CreateObject("Body", object.GetTransform()).AddComponent<render::SpriteRenderer>();
        wings = &scenes.CreateObject("Wings", object.GetTransform()).AddComponent<render::SpriteRenderer>();
        animator = &object.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(
            R"({"parameters":[{"name":"HighFive","type":"Trigger"},{"name":"State","type":"Int"}],
                "layers":[{"states":[{"name":"idle","length":1,"loop":true}]}]})"));
        view = &object.AddComponent<EscortObjectView>();
        view->Construct(bus);
        view->animator = animator;
        view->ghostingRenderers = {body, wings};
        loop.RunFrame();  // the view starts and listens
    }

    // The tests see 0 at rest, 1 while ghosted and 2 while moving.
    int State() const { return animator->GetAnimator().GetInteger(anim::StringToHash("State")); }
    // Builds a path that drops one unit and one row per waypoint. Path(3) gives heights 12, 11, 10
    // and cells {0, 20}, {1, 19}, {2, 18}; x0 moves a second path sideways.
    static s::EscortObjectMovementSignal Path(int waypoints, float x0 = 0.0f) {
        s::EscortObjectMovementSignal path;
        for (int i = 0; i < waypoints; ++i) {
            path.Waypoints.push_back({x0 + 0.1f * static_cast<float>(i), 12.0f - static_cast<float>(i), 0.0f});
            path.CellWaypoints.push_back({i, 20 - i});
        }
        return path;
    }
    // Frames from now until the next completion, or -1 within the limit.
    int64_t FramesToComplete(int limit) {
        // Only completions after this call count, so ones left from an earlier flight do not end
        // the wait.
        const auto before = completions.size();
        const int64_t start = loop.FramesRun();
        for (int i = 0; i < limit; ++i) {
            loop.RunFrame();
            if (completions.size() > before) return loop.FramesRun() - start;
        }
        return -1;
    }

    di::SignalBus project;
    di::SignalBus bus{project};
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    render::SpriteRenderer* body = nullptr;
    render::SpriteRenderer* wings = nullptr;
    anim::AnimatorComponent* animator = nullptr;
    EscortObjectView* view = nullptr;
    std::vector<std::string> sounds;
    std::vector<int64_t> completions;
    std::vector<s::EscortObjectWaypointChangedSignal> changes;
};

TEST_F(EscortObjectViewTest, APathTakesItsDurationAndPlaysTheSoundOfItsLength) {
    EXPECT_NEAR(view->GetTransform().Position().y, 12.0f, 1e-5f);  // the start position
    struct Case {
        int waypoints;
        float seconds;
        const char* sound;
    };
    // Each waypoint adds 0.15 s, up to 3 s in all: 9 give 1.35 s, while 30 would give 4.5 s and
    // are held at 3. The pairs 3 and 4, and 7 and 9, lie on either side of a change of sound.
    for (const auto& c : std::vector<Case>{{9, 1.35f, "tovik_fly_long"}, {30, 3.0f, "tovik_fly_long"},
                                           {7, 1.05f, "tovik_fly_medium"}, {4, 0.6f, "tovik_fly_medium"},
                                           {3, 0.45f, "tovik_fly_short"}, {2, 0.3f, "tovik_fly_short"}}) {
        // One view flies all the cases in turn, so the lists are emptied to hold this flight
        // alone.
        sounds.clear();
        changes.clear();
        EXPECT_FLOAT_EQ(view->MoveDuration(static_cast<std::size_t>(c.waypoints)), c.seconds);
        bus.Fire(Path(c.waypoints));
        EXPECT_TRUE(view->IsMoving());
        EXPECT_EQ(State(), 2) << c.waypoints;
        EXPECT_EQ(sounds, (std::vector<std::string>{c.sound})) << c.waypoints;
        const auto frames = FramesToComplete(400);
        // Nine waypoints give 1.35 × 60 = 81 frames; the margin allows for the frame in which the
        // flight starts or ends.
        EXPECT_NEAR(static_cast<double>(frames), c.seconds * 60.0, 1.5) << c.waypoints;
        EXPECT_FALSE(view->IsMoving());
        EXPECT_EQ(State(), 0);
        // Every waypoint after the first is reported once, in order, with its neighbours.
        ASSERT_EQ(static_cast<int>(changes.size()), c.waypoints - 1) << c.waypoints;
        // The first report, i = 0, has index 1 and leads from cell {0, 20} to {1, 19}.
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].WaypointIndex, static_cast<int>(i + 1));
            EXPECT_EQ(changes[i].NextCellWaypoint, (engine::Vector2Int{static_cast<int>(i + 1), 19 - static_cast<int>(i)}));
            EXPECT_EQ(changes[i].PreviousCellWaypoint, (engine::Vector2Int{static_cast<int>(i), 20 - static_cast<int>(i)}));
        }
    }
}

TEST_F(EscortObjectViewTest, ASingleWaypointFliesSilentlyAndStillCompletes) {
    bus.Fire(Path(1));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(State(), 0);  // never Moving
    // One waypoint still takes its share of time: 0.15 × 60 = 9 frames.
    EXPECT_NEAR(static_cast<double>(FramesToComplete(60)), 9.0, 1.5);  // 0.15 s
    EXPECT_TRUE(changes.empty());
}

TEST_F(EscortObjectViewTest, AQueuedPathFollowsWithoutACompletionBetween) {
    bus.Fire(Path(4));
    // The first flight takes 0.6 s, or 36 frames, so after 10 it is still under way and the second
    // path has to wait.
    loop.RunFrames(10);
    bus.Fire(Path(3, 1.0f));
    EXPECT_EQ(view->QueuedPaths(), 1u);
    const auto frames = FramesToComplete(200);
    EXPECT_EQ(completions.size(), 1u);
    // The wait began 10 frames into the first flight, so these are added back: both flights
    // together take 1.05 × 60 = 63 frames.
    EXPECT_NEAR(static_cast<double>(frames + 10), (0.6 + 0.45) * 60.0, 2.0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"tovik_fly_medium", "tovik_fly_short"}));
    // Each path reports its waypoints after the first, 3 and 2; the step from one path to the next
    // is not reported.
    EXPECT_EQ(changes.size(), 3u + 2u);
}

TEST_F(EscortObjectViewTest, GhostingRecoloursEachRendererThroughItsOwnBlock) {
    const int colorId = kq::lib::utils::ShaderUtils::ColorPropertyId();
    view->GhostMode(true);
    EXPECT_EQ(State(), 1);
    for (auto* renderer : {body, wings}) {
        EXPECT_EQ(renderer->PropertyBlock().GetColor(colorId), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
        EXPECT_EQ(renderer->SharedMaterial(), nullptr);  // no material copied or shared
    }
    view->GhostMode(false);
    EXPECT_EQ(State(), 0);
    for (auto* renderer : {body, wings}) EXPECT_EQ(renderer->PropertyBlock().GetColor(colorId), engine::Color::White());
    // Without renderers the animator state still changes, and one message is logged.
    view->ghostingRenderers.clear();
    engine::CaptureLogSink log;
    view->GhostMode(true);
    EXPECT_EQ(State(), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("No Mesh Renderers for EscortObjectView"), std::string::npos);
}

TEST_F(EscortObjectViewTest, TurnsByTheDifferenceOfPolarAnglesAboutTheOrigin) {
    // Set before the path is fired, so the flight starts at its own first waypoint.
    view->GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    s::EscortObjectMovementSignal path;
    path.Waypoints = {{1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
    path.CellWaypoints = {{0, 0}, {1, 0}};
    bus.Fire(path);
    // atan2(1, 1) − atan2(1, −1) = 45° − 135°
    const auto expected = engine::Quaternion::Euler({0.0f, 0.0f, -90.0f});
    // Read without running a frame: the turn is already applied when Fire returns.
    const auto actual = view->GetTransform().LocalRotation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1, not its sign.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

}  // namespace
