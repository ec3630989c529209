/*
 * Tests for the dimming, fog, world-position and event components, run against real scene, camera,
 * tween and loop objects. A fixture builds a scene with one camera object carrying the dimming and
 * its post effect. A typical test changes a component, steps the loop a counted number of frames
 * and compares the state with the eased value due at that frame. Fog and render settings are
 * static state shared by the whole process, so the fixture resets them at both ends of its life.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/RenderTarget.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/effects/BehaviourEventActor.hpp"
#include "presentation/effects/FogSettings.hpp"
#include "presentation/effects/ScreenDimming.hpp"
#include "presentation/effects/ScreenDimmingPostFx.hpp"
#include "presentation/effects/SetWorldPosition.hpp"
#include "platform/render/Shader.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using engine::Color;
using engine::Vector3;
using LayerUtils = kq::lib::utils::LayerUtils;

// Registers itself with the static log for exactly as long as it lives, so an instance on the
// test's stack cannot be left behind as a dangling sink when the test ends. Has searches for a
// substring, so a test can name just the telling part of a message.
class LogCapture final : public engine::ILogSink {
public:
    LogCapture() { engine::Log::AddSink(this); }
    ~LogCapture() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogEntry& entry) override { lines.push_back(entry.message); }
    bool Has(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Messages in the order they arrived. Nothing clears them, so Has also matches text logged
    // earlier in the same test.
    std::vector<std::string> lines;
};

// A scene with the dimming on a camera object, stepped by a fixed-step loop with tweens.
struct EffectScene {
    // The project layers are registered before any object is made, because the tests look layers
    // up by name through LayerUtils. The scene is loaded and one frame is run before the first
    // CreateObject call, so the camera object is created after that load has had a frame to
    // proceed.
    EffectScene() {
        LayerUtils::RegisterProjectLayers();
        render::RenderSettings::Reset();
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        cameraObject = &scenes.CreateObject("PlatformCamera");
        camera = &cameraObject->AddComponent<render::Camera>();
        postFx = &cameraObject->AddComponent<bs::ScreenDimmingPostFx>();
        dimming = &cameraObject->AddComponent<bs::ScreenDimming>();
        // The frame counts in the tests depend on this value and on a step of 1/60 s. Changing the
        // duration moves every halfway and finished point they check.
        dimming->transitionDuration = 0.5f;  // 30 frames
        dimming->color = {0.2f, 0.2f, 0.2f, 1.0f};
    }
    // Without this reset, fog values written by one test would still be set for whatever runs next
    // in the process.
    ~EffectScene() { render::RenderSettings::Reset(); }
    // The loop must stay declared before the tweens and the scenes: both take a reference to it
    // when they are constructed, and reverse destruction order keeps it alive until they are gone.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    // Borrowed pointers that the constructor fills in. The fixture never deletes them.
    engine::GameObject* cameraObject = nullptr;
    render::Camera* camera = nullptr;
    bs::ScreenDimmingPostFx* postFx = nullptr;
    bs::ScreenDimming* dimming = nullptr;
};

// White is the neutral end of the tint. The camera's effect list is checked as well as the enabled
// flag, because a disabled effect must not stay on the list.
TEST(ScreenDimming, StartsUndimmedWithItsPostEffectOffAndWhite) {
    EffectScene scene;
    EXPECT_FALSE(scene.postFx->Enabled());
    EXPECT_EQ(scene.postFx->DimmingColor(), Color::White());
    EXPECT_TRUE(scene.camera->PostEffects().empty());
}

TEST(ScreenDimming, ThePostEffectIsOnOnlyAboveTheThreshold) {
    struct Case {
        float opacity;
        bool on;
    };
    // The two values around 0.001 pin the comparison as strict: 0.001 itself leaves the effect
    // off, while 0.0011 turns it on.
    for (const Case& c : {Case{0.0f, false}, Case{0.001f, false}, Case{0.0011f, true}, Case{0.5f, true}, Case{1.0f, true}}) {
        EXPECT_EQ(bs::ScreenDimming::PostEffectOn(c.opacity), c.on) << c.opacity;
    }
}

TEST(ScreenDimming, ShowDimsToTheColourAndUndimsBackToWhite) {
    EffectScene scene;
    int done = 0;
    scene.dimming->Show(true, [&] { ++done; });
    scene.loop.RunFrames(15);
    // Half the time with the tween package's default ease (out-quad): three quarters of the way.
    EXPECT_NEAR(scene.dimming->CurrentOpacity(), 0.75f, 0.05f);
    EXPECT_TRUE(scene.postFx->Enabled());
    EXPECT_EQ(scene.camera->PostEffects().size(), 1u);
    // The red channel runs from 1 to 0.2, so at opacity 0.75 it is 1 - 0.8 * 0.75 = 0.4.
    EXPECT_NEAR(scene.postFx->DimmingColor().r, 0.4f, 0.05f) << "white lerped three quarters of the way to 0.2";
    // 15 + 20 = 35 frames, five more than the transition needs, so the end value and the single
    // callback are checked after the tween has finished.
    scene.loop.RunFrames(20);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(scene.dimming->CurrentOpacity(), 1.0f);
    EXPECT_NEAR(scene.postFx->DimmingColor().r, 0.2f, 1e-4f);
    // Called without a callback, which also shows that the completion argument is optional. The
    // first callback's count was checked before this point.
    scene.dimming->Show(false);
    scene.loop.RunFrames(35);
    EXPECT_FLOAT_EQ(scene.dimming->CurrentOpacity(), 0.0f);
    EXPECT_FALSE(scene.postFx->Enabled());
    EXPECT_TRUE(scene.camera->PostEffects().empty());
}

TEST(ScreenDimming, AShowInterruptedByAnotherNeverCompletesAndTurnsBackFromWhereItWas) {
    EffectScene scene;
    int firstDone = 0, secondDone = 0;
    scene.dimming->Show(true, [&] { ++firstDone; });
    scene.loop.RunFrames(15);
    // About 0.75, as this is frame 15 of 30. The value is read from the component rather than
    // assumed, so the checks below hold whatever the exact easing step.
    const float reached = scene.dimming->CurrentOpacity();
    scene.dimming->Show(false, [&] { ++secondDone; });
    scene.loop.RunFrame();
    // The two bounds rule out both kinds of jump. Over 30 frames, the first out-quad step covers 1
    // - (29/30)^2, about 0.066 of the distance, so turning back from 0.75 loses about 0.05.
    // Restarting from 1 would give about 0.93 and fail the first check, and snapping to 0 would
    // fail the second.
    EXPECT_LT(scene.dimming->CurrentOpacity(), reached);
    EXPECT_GT(scene.dimming->CurrentOpacity(), reached - 0.1f) << "it turns back from where it was";
    // Twice the transition time, long enough for the abandoned first tween to have reported
    // completion had it still been running.
    scene.loop.RunFrames(60);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

TEST(ScreenDimming, FlashDimsHoldsInRealTimeUndimsAndBringsBackTheExcluded) {
    EffectScene scene;
    auto& hero = scene.scenes.CreateObject("hero");
    hero.SetLayer(LayerUtils::IndexOf(LayerUtils::Layers::Characters));
    std::vector<std::string> events;
    // Excluded before the flash starts, so that the end of the flash has a recorded layer to
    // restore.
    scene.dimming->Exclude(hero);
    EXPECT_EQ(hero.Layer(), bs::ScreenDimming::Layer());
    scene.dimming->Flash(0.5f, [&] { events.push_back("dimmed"); }, [&] { events.push_back("undimmed"); });
    // The flash has three stages: 30 frames of dimming, a hold of 0.5 s (about 30 frames) and 30
    // frames of undimming. Frame 31 is just past the first, frame 51 is inside the hold and frame
    // 101 is past the end at about 90.
    scene.loop.RunFrames(31);
    EXPECT_EQ(events, std::vector<std::string>{"dimmed"});
    scene.loop.RunFrames(20);
    EXPECT_FLOAT_EQ(scene.dimming->CurrentOpacity(), 1.0f) << "held for the delay";
    scene.loop.RunFrames(50);
    EXPECT_EQ(events, (std::vector<std::string>{"dimmed", "undimmed"}));
    EXPECT_EQ(hero.Layer(), LayerUtils::IndexOf(LayerUtils::Layers::Characters)) << "the flash's end clears exclusions";
}

TEST(ScreenDimming, AFlashWhoseDimIsInterruptedNeverUndimsAndKeepsTheExcluded) {
    EffectScene scene;
    auto& hero = scene.scenes.CreateObject("hero");
    scene.dimming->Exclude(hero);
    bool dimmed = false, undimmed = false;
    scene.dimming->Flash(0.1f, [&] { dimmed = true; }, [&] { undimmed = true; });
    scene.loop.RunFrames(10);
    // Frame 10 of 30, so the flash's dim has not completed. The hold, the undim and the clearing
    // of exclusions all follow from that completion, so cutting it off cancels the rest of the
    // flash.
    scene.dimming->Show(true);
    // Far longer than the whole flash would have taken with its 0.1 s hold, so a late undim would
    // show up here.
    scene.loop.RunFrames(200);
    EXPECT_FALSE(dimmed);
    EXPECT_FALSE(undimmed);
    EXPECT_FLOAT_EQ(scene.dimming->CurrentOpacity(), 1.0f) << "as the later Show left it";
    EXPECT_EQ(hero.Layer(), bs::ScreenDimming::Layer());
}

TEST(ScreenDimming, ExcludeRecordsTheFirstLayerAndIncludeOnlyUndoesWhatIsStillOnTheOverlay) {
    EffectScene scene;
    const int overlay = bs::ScreenDimming::Layer();
    auto& parent = scene.scenes.CreateObject("parent");
    auto& child = scene.scenes.CreateObject("child", parent.GetTransform());
    // Parent and child each get layer 3 explicitly, so the later checks can tell that both were
    // moved and both were restored.
    parent.SetLayer(3);
    child.SetLayer(3);
    scene.dimming->Exclude(parent);
    EXPECT_EQ(child.Layer(), overlay) << "descendants move too";
    scene.dimming->Exclude(parent);  // already recorded: layer 3 stays the one to go back to
    scene.dimming->Include(parent);
    EXPECT_EQ(parent.Layer(), 3);
    EXPECT_EQ(child.Layer(), 3);
    EXPECT_FALSE(scene.dimming->IsExcluded(parent));

    scene.dimming->Exclude(parent);
    parent.SetLayer(5);  // moved off the overlay by someone else
    scene.dimming->Include(parent);
    EXPECT_EQ(parent.Layer(), 5) << "Include of an object no longer on the overlay does nothing";
    // The record survives the refused Include, which is what lets Clear find the object
    // afterwards. Clear does not look at the current layer: it takes the parent from 5 back to the
    // recorded 3.
    EXPECT_TRUE(scene.dimming->IsExcluded(parent));
    scene.dimming->Clear();
    EXPECT_EQ(parent.Layer(), 3);
    EXPECT_FALSE(scene.dimming->IsExcluded(parent));
}

TEST(ScreenDimming, TintsWhatItsCameraDrewButNotTheExcludedObjectOnTheOverlay) {
    EffectScene scene;
    const int overlay = bs::ScreenDimming::Layer();
    scene.cameraObject->GetTransform().SetPosition({0, 0, -10});
    scene.camera->SetPixelSize(100, 100);
    // The two culling masks are complements: this camera draws all layers but the overlay, and the
    // second camera draws the overlay alone. An object therefore appears in exactly one of the two
    // passes, and the dimming sits on the first.
    scene.camera->SetCullingMask(~(1 << overlay));
    auto& overlayObject = scene.scenes.CreateObject("OverlayCamera");
    overlayObject.GetTransform().SetPosition({0, 0, -10});
    auto& overlayCamera = overlayObject.AddComponent<render::Camera>();
    overlayCamera.SetPixelSize(100, 100);
    // The overlay camera has to draw after the dimmed one. Clearing depth but not colour keeps the
    // tinted picture underneath; a colour clear would wipe out the board before the pixels are
    // read.
    overlayCamera.SetDepth(1);
    overlayCamera.SetCullingMask(1 << overlay);
    overlayCamera.SetClearFlags(render::CameraClearFlags::Depth);
    // Makes a 2 by 2 sprite on the z = 0 plane, ten units in front of both cameras.
    auto sprite = [&](const char* name, float x) -> engine::GameObject& {
        auto& o = scene.scenes.CreateObject(name);
        o.GetTransform().SetPosition({x, 0, 0});
        o.AddComponent<render::SpriteRenderer>().SetSize({2, 2});
        return o;
    };
    sprite("board", -2);
    auto& hero = sprite("hero", 2);
    scene.dimming->Exclude(hero);
    scene.dimming->Show(true);
    // Ten frames past the transition, so the tint is at full strength when the frame is drawn.
    scene.loop.RunFrames(40);
    std::string error;
    auto target = render::RenderTarget::Offscreen(100, 100, error);
    // Creating the target can fail with a reason in error. The fatal assertion stops the test
    // there instead of going on to dereference null.
    ASSERT_NE(target, nullptr) << error;
    target->DrawFrame();
    const auto frame = target->ReadPixels();
    // The picture has ten pixels to a unit with x = 0 at pixel 50, so the board at x = -2 is
    // centred on pixel 30 and the hero at x = 2 on pixel 70.
    EXPECT_NEAR(frame.GetPixel(30, 50).r, 0.2f, 0.02f) << "the board is tinted by the dimming colour";
    EXPECT_NEAR(frame.GetPixel(70, 50).r, 1.0f, 0.02f) << "the excluded object stays bright";
}

TEST(SetFogSettings, SetsTheFogOnEnableAndAnimatesTowardsItsSettings) {
    EffectScene scene;
    LogCapture log;
    auto& object = scene.scenes.CreateObject("fog");
    // The object is inactive while the component is added and configured, so the enable step runs
    // with fogSettings already filled in.
    object.SetActive(false);
    auto& fog = object.AddComponent<bs::SetFogSettings>();
    fog.fogSettings = bs::FogSettings{{1, 0, 0, 1}, 10.0f, 50.0f};
    object.SetActive(true);
    EXPECT_TRUE(render::RenderSettings::fog);
    EXPECT_EQ(render::RenderSettings::fogMode, render::FogMode::Linear);
    EXPECT_FLOAT_EQ(render::RenderSettings::fogStartDistance, 10.0f);

    bs::SetFogSettings::Set(nullptr);
    EXPECT_FALSE(render::RenderSettings::fog) << "no settings: no fog";
    // Starting values that all differ from the component's settings, so each animated property has
    // a distance to travel. The mode differs too, which is what brings out the log message; a mode
    // cannot be blended, so it changes at once.
    render::RenderSettings::fogMode = render::FogMode::Exponential;
    render::RenderSettings::fogStartDistance = 0.0f;
    render::RenderSettings::fogEndDistance = 100.0f;
    render::RenderSettings::fogColor = {0, 0, 1, 1};
    fog.Animate(1.0f);
    EXPECT_TRUE(log.Has("Switching to different FogMode"));
    EXPECT_EQ(render::RenderSettings::fogMode, render::FogMode::Linear);
    scene.loop.RunFrames(30);  // half the time: three quarters of the way (out-quad)
    // At three quarters, the start distance is 0 + 10 * 0.75 = 7.5, the end distance is 100 - 50 *
    // 0.75 = 62.5, and red has gone from 0 to 0.75.
    EXPECT_NEAR(render::RenderSettings::fogStartDistance, 7.5f, 0.5f);
    EXPECT_NEAR(render::RenderSettings::fogEndDistance, 62.5f, 2.0f);
    EXPECT_NEAR(render::RenderSettings::fogColor.r, 0.75f, 0.05f);
    scene.loop.RunFrames(40);
    EXPECT_FLOAT_EQ(render::RenderSettings::fogEndDistance, 50.0f);
    EXPECT_FALSE(render::RenderSettings::fog) << "Animate does not switch the fog on";

    // A component whose settings were never assigned: Animate reports this in the log and returns
    // without needing a value.
    auto& bare = scene.scenes.CreateObject("bare").AddComponent<bs::SetFogSettings>();
    bare.Animate(1.0f);
    EXPECT_TRUE(log.Has("FogSettings are missing"));
}

TEST(SetWorldPosition, CanvasPointsComeBackToTheSameScreenPointOnTheBoardPlane) {
    EffectScene scene;
    auto& canvasObject = scene.scenes.CreateObject("canvas");
    canvasObject.GetTransform().SetPosition({100, 200, -50});
    auto& canvas = canvasObject.AddComponent<render::Camera>();
    canvas.SetPixelSize(1080, 1920);
    // Half of the 1920 pixel height, so one canvas unit is one pixel. The world camera differs in
    // position and projection, so a conversion that mixed up the two cameras would miss.
    canvas.SetOrthographicSize(960);
    auto& worldObject = scene.scenes.CreateObject("world");
    worldObject.GetTransform().SetPosition({1, 3, -12});
    auto& world = worldObject.AddComponent<render::Camera>();
    world.SetOrthographic(false);
    world.SetFieldOfView(40);
    world.SetPixelSize(1080, 1920);
    // The points lie off centre in different directions. The last has z = 7 to show that canvas
    // depth does not affect the result, which still lands on z = 0, twelve units in front of the
    // world camera.
    for (const Vector3 p : {Vector3{100, 200, 0}, Vector3{-300, 900, 0}, Vector3{600, -500, 7}}) {
        const Vector3 w = bs::SetWorldPosition::CanvasToWorldPosition(p, &canvas, &world);
        EXPECT_NEAR(w.z, 0.0f, 1e-3f) << "at the absolute z of the world camera: the board plane";
        const Vector3 a = canvas.WorldToScreenPoint(p);
        const Vector3 b = world.WorldToScreenPoint(w);
        EXPECT_NEAR(a.x, b.x, 0.05f);
        EXPECT_NEAR(a.y, b.y, 0.05f);
    }
    // With no canvas camera there is nothing to convert from, so the point comes back unchanged.
    EXPECT_EQ(bs::SetWorldPosition::CanvasToWorldPosition({4, 5, 6}, nullptr, &world), (Vector3{4, 5, 6}));
}

TEST(SetWorldPosition, WritesThePositionAtOnceOrBeforeEachCameraDraws) {
    EffectScene scene;
    auto& object = scene.scenes.CreateObject("flight");
    auto& sprite = object.AddComponent<render::SpriteRenderer>();
    auto& setter = object.AddComponent<bs::SetWorldPosition>();
    const int id = render::Shader::PropertyToID("_TargetPos");
    // A null camera means the position is already in world space and is written immediately, with
    // w set to 0.
    setter.Setup("_TargetPos", {1, 2, 3}, nullptr);
    EXPECT_EQ(sprite.PropertyBlock().GetVector(id), (render::Vector4{1, 2, 3, 0}));

    scene.cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto& uiObject = scene.scenes.CreateObject("ui");
    uiObject.GetTransform().SetPosition({0, 0, -10});
    auto& ui = uiObject.AddComponent<render::Camera>();
    setter.Setup("_TargetPos", {1, 1, 0}, &ui);
    // Runs the camera's hooks directly, without rendering. The block still held y = 2 from the
    // first Setup; the new value depends on the drawing camera, so it can be worked out only at
    // this point.
    scene.camera->RunPreDrawHooks();
    const auto written = sprite.PropertyBlock().GetVector(id);
    ASSERT_TRUE(written.has_value());
    const Vector3 expected = bs::SetWorldPosition::CanvasToWorldPosition({1, 1, 0}, &ui, scene.camera);
    EXPECT_NEAR(written->x, expected.x, 1e-4f);
    EXPECT_NEAR(written->y, expected.y, 1e-4f);
    EXPECT_EQ(written->w, 0.0f);
}

TEST(BehaviourEventActor, RaisesItsEventAtTheChosenPointOfItsLife) {
    struct Case {
        bs::BehaviourEventActor::Mode mode;
        // Running totals, not counts per step. OnEnable reads 1, 1, 2 because switching the object
        // off and on raises it again, while OnAwake and OnStart happen once in the component's
        // life.
        int afterCreate, afterFirstFrame, afterReEnable;
    };
    const Case cases[] = {{bs::BehaviourEventActor::Mode::OnAwake, 1, 1, 1},
                          {bs::BehaviourEventActor::Mode::OnEnable, 1, 1, 2},
                          {bs::BehaviourEventActor::Mode::OnStart, 0, 1, 1}};
    for (const Case& c : cases) {
        EffectScene scene;
        auto& object = scene.scenes.CreateObject("actor");
        // Added to an inactive object so that neither awake nor enable runs before the mode and
        // the event are set. Otherwise the OnAwake case would pass its moment with no event to
        // raise.
        object.SetActive(false);
        auto& actor = object.AddComponent<bs::BehaviourEventActor>();
        int raised = 0;
        actor.mode = c.mode;
        actor.customEvent = [&] { ++raised; };
        object.SetActive(true);
        EXPECT_EQ(raised, c.afterCreate) << static_cast<int>(c.mode);
        scene.loop.RunFrame();
        EXPECT_EQ(raised, c.afterFirstFrame) << static_cast<int>(c.mode);
        object.SetActive(false);
        object.SetActive(true);
        EXPECT_EQ(raised, c.afterReEnable) << static_cast<int>(c.mode);
    }
}

}  // namespace
