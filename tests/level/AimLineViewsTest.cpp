/*
 * Checks the scene side of the aim line and the end-of-level blur by building small object trees
 * in a headless level and reading back renderers, materials and transforms. The aim-line tests
 * call the views directly or let the manager draw through them, while a separate test covers the
 * factory that makes views from named templates. Blur tests hang two quads under a camera and
 * start one half of the transition. Fades, stretching and the removal of objects need the level's
 * loop to run, so tests look at starting values first, then run frames and look again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/components/MultiMatchComponent.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "level/presentation/AimLineManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "presentation/scene/AimLineViews.hpp"
#include "presentation/scene/BlurTransitionView.hpp"
#include "tests/level/HeadlessFixture.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using engine::Color;
using engine::Vector3;
using kq::lib::curves::AnimationCurve;

constexpr float kFade = 0.5f;  // the trail fade of the built aim line

// The aim-line template as the content builds it: the root view over a launcher root, an aim root
// holding the tinted effect and the swirl, a trail root with two trail meshes, a glow and three
// segments with line renderers.
struct AimLineTree {
    // Fills in by hand the references the view needs, since no template is loaded here. The view
    // belongs to the scene and is only pointed to, so the scene manager has to outlive this
    // struct.
    explicit AimLineTree(engine::SceneManager& scenes) {
        engine::GameObject& root = scenes.CreateObject("AimLine");
        view = &root.AddComponent<bs::AimLineView>();
        auto child = [&](const char* name, engine::GameObject& parent) -> engine::GameObject& {
            return scenes.CreateObject(name, parent.GetTransform());
        };
        engine::GameObject& hopper = child("Hopper", root);
        engine::GameObject& aim = child("Aim", hopper);
        // The trail hangs under the aim root beside the glow, the swirl and the tinted effect, so
        // hiding the trail root leaves those three as they are.
        engine::GameObject& trail = child("Trail", aim);
        engine::GameObject& segments = child("Segments", root);
        view->hopperRoot = &hopper.GetTransform();
        view->aimRoot = &aim.GetTransform();
        view->trailRoot = &trail.GetTransform();
        view->backgroundGlow = &child("Glow", aim).AddComponent<render::SpriteRenderer>();
        // A colour with three different channels, so a fade that changed more than the alpha would
        // show.
        view->backgroundGlow->SetColor({0.3f, 0.6f, 0.9f, 1.0f});
        view->swirlVfx = &child("Swirl", aim).AddComponent<render::ParticleSystem>();
        view->tintedVfx = {&child("Tint", aim).AddComponent<render::ParticleSystem>()};
        view->vfxTrails = {&child("TrailA", trail).AddComponent<render::MeshRenderer>(),
                           &child("TrailB", trail).AddComponent<render::MeshRenderer>()};
        view->vfxTrailFadeDuration = kFade;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& segment = child("Segment", segments);
            // The renderer and the segment view share one object, because the segment view draws
            // with the renderer found beside it.
            segment.AddComponent<render::LineRenderer>();
            segment.AddComponent<bs::AimLineSegmentView>();
        }
        // Both listeners hold this struct's address, so it must stay where it was built for as
        // long as the view can be toggled.
        view->onToggleOn = {[this] { toggles.push_back("on"); }};
        view->onToggleOff = {[this] { toggles.push_back("off"); }};
    }
    float Intensity(int trail) const {
        // Reads -1 when the trail has no intensity set, a value outside the fade's range of 0 to
        // 1, so an untouched trail cannot pass for a faded one.
        return view->vfxTrails[trail]->PropertyBlock().GetFloat(kq::lib::utils::ShaderUtils::IntensityPropertyID()).value_or(-1.0f);
    }
    bs::AimLineView* view = nullptr;
    std::vector<std::string> toggles;
};

// Hands the manager the built tree and a point view per request.
class TreeViews final : public bs::IAimLineViewFactory {
public:
    TreeViews(engine::SceneManager& scenes, AimLineTree& tree) : scenes_(scenes), tree_(tree) {}
    // The view was built beforehand, so the prefab name plays no part and a second request would
    // give the same view again.
    bs::IAimLineView* CreateAimLine(const std::string&) override { return tree_.view; }
    bs::IAimLinePointView* CreatePoint(const std::string&) override {
        return &scenes_.CreateObject("AimLinePoint").AddComponent<bs::AimLinePointView>();
    }

private:
    engine::SceneManager& scenes_;
    AimLineTree& tree_;
};

render::MaterialHandle Material(const char* name) {
    auto material = std::make_shared<render::Material>(render::ProgramId::Line);
    // The views look materials up by name, so each has to be registered before a line is drawn.
    // The handle is returned as well, which lets a test compare the very same material and not
    // just a name.
    render::TextureLibrary::AddMaterial(name, material);
    return material;
}

bs::AimLineConfiguration Lines() {
    bs::AimLineConfiguration c;
    c.aimLineNormalLength = 10.0f;
    c.firstSegmentOffsetFromCenter = 0.5f;
    // The opacity is constant, as the tests here look at materials, colours and visibility;
    // cutting and fading along the path are left out.
    c.aimLineOpacityOverLength = AnimationCurve::Constant(1.0f);
    c.aimLinePrefab = "AimLine";
    c.aimLinePointPrefab = "AimLinePoint";
    c.nonBubbleAimLineColor = Color::White();
    c.bubbleAimLineColors = {Color::White(), Color::Red()};
    c.setup.push_back({bs::AimLineType::DefaultAimLine, "seg_bubble", "trail_bubble", 0.2f, false, {}});
    c.setup.push_back({bs::AimLineType::PowerUpAimLine, "seg_power", "trail_power", 0.3f, false, {}});
    return c;
}

// The order of the members matters: the tree and the views need the level's scenes, and the
// manager needs the bus, the configuration and the views. The constructor's body runs after all of
// them, so the materials are registered by the time the manager initialises.
struct AimScene {
    AimScene() { manager.Initialize(); }
    headlesstest::HeadlessLevel level;
    render::MaterialHandle segBubble = Material("seg_bubble"), segPower = Material("seg_power");
    render::MaterialHandle trailBubble = Material("trail_bubble"), trailPower = Material("trail_power");
    AimLineTree tree{level.scenes};
    TreeViews views{level.scenes, tree};
    bs::AimLineConfiguration configuration = Lines();
    bs::AimLineManager manager{level.bus, configuration, views};
};

kq::lib::rack::HexCellEntityPtr PowerUp() {
    auto entity = std::make_shared<kq::lib::rack::HexCellEntity>();
    entity->AddComponent<kq::lib::rack::components::MultiMatchComponent>();
    return entity;
}

TEST(AimLineSegmentViews, DrawATwoPointLineEmptiedWhenResetOrHidden) {
    headlesstest::HeadlessLevel level;
    auto& object = level.scenes.CreateObject("Segment");
    auto& line = object.AddComponent<render::LineRenderer>();
    auto& segment = object.AddComponent<bs::AimLineSegmentView>();
    EXPECT_EQ(segment.LineRenderer(), &line);
    // Looping is switched on first so that SetLinePoints has to switch it off; a loop would add a
    // line from the end back to the start.
    line.SetLoop(true);
    segment.SetLinePoints({0, 1, 0}, {2, 3, 0}, 0.4f, 0.1f, Color::Red(), Color::Green());
    EXPECT_EQ(line.Positions(), (std::vector<Vector3>{{0, 1, 0}, {2, 3, 0}}));
    EXPECT_FALSE(line.Loop());
    EXPECT_EQ(line.StartWidth(), 0.4f);
    EXPECT_EQ(line.EndWidth(), 0.1f);
    EXPECT_EQ(line.StartColor(), Color::Red());
    EXPECT_EQ(line.EndColor(), Color::Green());
    const struct {
        const char* name;
        void (*act)(bs::AimLineSegmentView&);
        bool visible;
    } empties[] = {{"init", [](bs::AimLineSegmentView& s) { s.InitLineSegment(); }, true},
                   {"reset", [](bs::AimLineSegmentView& s) { s.ResetLineSegment(); }, true},
                   {"hidden", [](bs::AimLineSegmentView& s) { s.SetVisible(false); }, false}};
    // Each case shows the segment and fills it again, so an empty line can only come from the
    // action under test. Initialising and resetting leave the object active, and only hiding
    // switches it off.
    for (const auto& e : empties) {
        SCOPED_TRACE(e.name);
        segment.SetVisible(true);
        segment.SetLinePoints({0, 0, 0}, {1, 1, 0}, 1, 1, Color::White(), Color::White());
        e.act(segment);
        EXPECT_EQ(line.PositionCount(), 0);
        EXPECT_EQ(segment.IsVisible(), e.visible);
        EXPECT_EQ(object.ActiveSelf(), e.visible);
    }
    const auto material = Material("segment_material");
    segment.UpdateMaterial("segment_material");
    EXPECT_EQ(line.SharedMaterial(), material);
    // An unknown name clears the material and does not keep the one from the call before.
    segment.UpdateMaterial("no_such_material");
    EXPECT_EQ(line.SharedMaterial(), nullptr);
}

TEST(AimLineViews, AimAtPlacesBothRootsAndTurnsTheAimTowardsTheTarget) {
    headlesstest::HeadlessLevel level;
    AimLineTree tree{level.scenes};
    // One aim from the origin, one straight up, and one to the left from a raised position, so
    // that neither the origin nor a rightward direction is taken for granted.
    const struct {
        Vector3 position, target;
    } aims[] = {{{0, 0, 0}, {3, 4, 0}}, {{1, 2, 0}, {1, 9, 0}}, {{-2, 1, 0.5f}, {-6, 4, 0.5f}}};
    for (const auto& a : aims) {
        tree.view->AimAt(a.position, a.target);
        EXPECT_EQ(tree.view->hopperRoot->Position(), a.position);
        EXPECT_EQ(tree.view->aimRoot->Position(), a.position);
        // Turning the local z axis by the aim's rotation gives the direction it faces. For the
        // first aim, from (0, 0, 0) to (3, 4, 0), that must be (0.6, 0.8, 0).
        const Vector3 forward = tree.view->aimRoot->Rotation().Rotate(Vector3{0, 0, 1});
        const Vector3 toTarget = (a.target - a.position).Normalized();
        EXPECT_NEAR(forward.x, toTarget.x, 1e-5f);
        EXPECT_NEAR(forward.y, toTarget.y, 1e-5f);
        EXPECT_NEAR(forward.z, toTarget.z, 1e-5f);
        // The up hint is the world's forward axis: the aim's up leans towards +z.
        EXPECT_GE(tree.view->aimRoot->Rotation().Rotate(Vector3{0, 1, 0}).z, -1e-5f);
    }
}

TEST(AimLineViews, APowerUpSampleThenABubbleSampleSwitchTheSwirlOffAndTheTrailToTheBubbleLine) {
    AimScene aim;
    // The power-up comes first, so the bubble shot has a swirl and a trail material to undo; in
    // the other order, state left over from the last shot would go unnoticed.
    aim.manager.Draw(PowerUp(), {{0, 0, 0}, {0, 6, 0}});
    EXPECT_TRUE(aim.tree.view->swirlVfx->GetGameObject().ActiveSelf());
    EXPECT_TRUE(aim.tree.view->trailRoot->GetGameObject().ActiveSelf());
    for (auto* trail : aim.tree.view->vfxTrails) EXPECT_EQ(trail->SharedMaterial(), aim.trailPower);
    aim.manager.Draw(leveltest::Bubble(kq::lib::rack::BubbleColor::Color1), {{0, 0, 0}, {2, 6, 0}});
    EXPECT_FALSE(aim.tree.view->swirlVfx->GetGameObject().ActiveSelf());
    for (auto* trail : aim.tree.view->vfxTrails) EXPECT_EQ(trail->SharedMaterial(), aim.trailBubble);
    // The launcher effect takes the bubble's colour and the segments its line material.
    EXPECT_EQ(aim.tree.view->tintedVfx[0]->Settings().startColorMin, Color::Red());
    EXPECT_EQ(aim.tree.view->tintedVfx[0]->Settings().startColorMax, Color::Red());
    auto segments = aim.tree.view->LineSegments();
    ASSERT_EQ(segments.size(), 3u);
    // The cast is sound because the tree put this very class on each of its three segments.
    auto* first = static_cast<bs::AimLineSegmentView*>(segments[0]);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->LineRenderer()->SharedMaterial(), aim.segBubble);
    EXPECT_EQ(first->LineRenderer()->PositionCount(), 2);
    // The first off is from initialising the manager. Each drawn sample then switches on again,
    // even though the line is on already.
    EXPECT_EQ(aim.tree.toggles, (std::vector<std::string>{"off", "on", "on"}));
}

TEST(AimLineViews, WithoutATrailMaterialTheTrailRootHidesAndTheFadeStillDrivesTheGlow) {
    headlesstest::HeadlessLevel level;
    AimLineTree tree{level.scenes};
    tree.view->SetTrail("");
    EXPECT_FALSE(tree.view->trailRoot->GetGameObject().ActiveSelf());
    tree.view->Toggle(true);
    // Half the fade's length puts the factor strictly between 0 and 1. The glow's alpha must equal
    // it exactly, so the test need not know the shape of the fade.
    level.loop.RunFrames(headlesstest::FramesFor(kFade / 2));
    const float halfway = tree.view->vfxTrailFadeFactor;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    EXPECT_EQ(tree.view->backgroundGlow->Color().a, halfway);
    // With this the frames run for one and a half times the fade, which shows that the factor
    // stops at 1 and does not run past it.
    level.loop.RunFrames(headlesstest::FramesFor(kFade));
    EXPECT_EQ(tree.view->vfxTrailFadeFactor, 1.0f);
    EXPECT_EQ(tree.view->backgroundGlow->Color().a, 1.0f);
    EXPECT_EQ(tree.view->backgroundGlow->Color().b, 0.9f) << "only the alpha follows the fade";
    // The intensity reaches the trail meshes although their root is hidden, so a trail shown later
    // already has the right strength.
    EXPECT_EQ(tree.Intensity(0), 1.0f);
    EXPECT_EQ(tree.Intensity(1), 1.0f);
}

TEST(AimLineViews, SwitchingOffDuringAFadeOnRunsBothAndEndsAtZero) {
    headlesstest::HeadlessLevel level;
    AimLineTree tree{level.scenes};
    tree.view->Toggle(true);
    tree.view->Toggle(true);  // every aiming sample switches on again
    level.loop.RunFrames(headlesstest::FramesFor(kFade / 2));
    EXPECT_GT(tree.view->vfxTrailFadeFactor, 0.0f);
    tree.view->Toggle(false);
    // The fades on start at 0 and last 0.5 seconds, and the fade off starts at 0.25. One frame
    // past 0.5 only the fade off is left, and it must already have pulled the factor below 1.
    level.loop.RunFrames(headlesstest::FramesFor(kFade / 2) + 1);  // the fades on have ended; the fade off runs
    EXPECT_LT(tree.view->vfxTrailFadeFactor, 1.0f);
    // The fade off ends 0.5 seconds after it began, at 0.75, so another full fade length takes the
    // clock well past it. Ending at exactly 0 shows that the earlier fades on no longer write to
    // the factor.
    level.loop.RunFrames(headlesstest::FramesFor(kFade));
    EXPECT_EQ(tree.view->vfxTrailFadeFactor, 0.0f);
    EXPECT_EQ(tree.view->backgroundGlow->Color().a, 0.0f);
    EXPECT_EQ(tree.Intensity(0), 0.0f);
    EXPECT_EQ(tree.toggles, (std::vector<std::string>{"on", "on", "off"}));
}

// Templates for the factory: "AimLine" with its view, "AimLinePoint" with its view, "Bare" with none.
class AimTemplates final : public bs::INamedTemplateFactory {
public:
    explicit AimTemplates(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::GameObject* Instantiate(const std::string& name, Vector3, engine::Quaternion, engine::Transform*) override {
        // An unknown name gives null and records nothing, so the list of made objects counts only
        // real instances.
        if (name != "AimLine" && name != "AimLinePoint" && name != "Bare") return nullptr;
        engine::GameObject& object = scenes_.CreateObject(name);
        if (name == "AimLine") object.AddComponent<bs::AimLineView>();
        if (name == "AimLinePoint") object.AddComponent<bs::AimLinePointView>();
        // A reference is kept and not a pointer, because it can still be tested after the object
        // is destroyed and then reads as false.
        made.push_back(object.Ref());
        return &object;
    }
    std::vector<engine::ObjectRef<engine::GameObject>> made;

private:
    engine::SceneManager& scenes_;
};

TEST(AimLineViewFactory, MakesTheViewsOfTheTemplatesAndRefusesOthersWithAnError) {
    engine::CaptureLogSink log;
    headlesstest::HeadlessLevel level;
    AimTemplates templates{level.scenes};
    bs::AimLineViewFactory factory{templates};
    EXPECT_NE(factory.CreateAimLine("AimLine"), nullptr);
    bs::IAimLinePointView* point = factory.CreatePoint("AimLinePoint");
    ASSERT_NE(point, nullptr);
    point->SetPosition({1, 2, 0});
    point->SetColor(Color::Red());
    point->SetActive(false);
    auto* pointView = static_cast<bs::AimLinePointView*>(point);
    EXPECT_EQ(pointView->GetTransform().Position(), (Vector3{1, 2, 0}));
    EXPECT_FALSE(pointView->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // Three ways to fail: no such template, a template without any view, and one whose view is of
    // the other kind. Each gives null and one error.
    EXPECT_EQ(factory.CreateAimLine("Missing"), nullptr);
    EXPECT_EQ(factory.CreatePoint("Bare"), nullptr);
    EXPECT_EQ(factory.CreateAimLine("AimLinePoint"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    // The removal of refused instances is looked at only after a frame has run.
    level.loop.RunFrame();
    // Four instances were made, in the order AimLine, AimLinePoint, Bare and AimLinePoint again.
    // The missing template added none, so the refused ones are at 2 and 3.
    ASSERT_EQ(templates.made.size(), 4u);
    EXPECT_TRUE(templates.made[0] && templates.made[1]);
    EXPECT_FALSE(templates.made[2]) << "an instance without the view is removed";
    EXPECT_FALSE(templates.made[3]);
}

// ---- the blur ----

struct BlurScene {
    BlurScene() {
        auto& cameraObject = level.scenes.CreateObject("Camera");
        camera = &cameraObject.AddComponent<render::Camera>();
        camera->SetPixelSize(400, 800);
        camera->SetNearClipPlane(0.3f);
        // The blur is a child of the camera, so its local z is its distance in front of the
        // camera, and the layers' depths add to that.
        engine::GameObject& object = level.scenes.CreateObject("Blur", cameraObject.GetTransform());
        blur = &object.AddComponent<bs::BlurTransitionView>();
        auto quad = [&](const char* name, float z) -> render::Renderer* {
            engine::GameObject& layer = level.scenes.CreateObject(name, object.GetTransform());
            layer.GetTransform().SetLocalPosition({0, 0, z});
            return &layer.AddComponent<render::MeshRenderer>();
        };
        blur->background = quad("Background", 2.0f);
        blur->foreground = quad("Foreground", 1.0f);
        won.endLevelTransitionIntroDuration = 1.0f;
        won.endLevelTransitionOutroDuration = 0.5f;
        // The intro and outro curves share no end value, so a half that read the wrong curve, or
        // the right one from the wrong end, would show a different alpha.
        won.opacityOverDurationIntro = AnimationCurve::Linear(0, 0.2f, 1, 0.8f);
        won.opacityOverDurationOutro = AnimationCurve::Linear(0, 0.1f, 1, 0.6f);
        // The two setups differ only in their second number, 3 against 2, which is where each
        // layer's vertical scale ends.
        won.backgroundSetupSettings = {1.0f, 3.0f, 0.0f, 9.0f};
        won.foregroundSetupSettings = {1.0f, 2.0f, 0.0f, 9.0f};
        backgrounds.endLevelBackgrounds = {{"Forest", "forest_bg", "forest_fg"}, {"Sea", "sea_bg", "sea_fg"}};
        // The view needs both configurations before a transition starts, as the durations, the
        // curves and the textures come from them.
        blur->SetConfigurations(won, backgrounds);
    }
    float Alpha(render::Renderer* layer) const {
        // A material without a colour reads as white with alpha 1, which is none of the values the
        // tests expect, so a layer that was never written cannot pass.
        return layer->SharedMaterial()->Values().GetColor(render::Shader::PropertyToID("_Color")).value_or(Color::White()).a;
    }
    render::Vector4 ScaleOffset(render::Renderer* layer) const {
        return layer->SharedMaterial()->Values().GetVector(render::Shader::PropertyToID("_MainTex_ST")).value_or(render::Vector4{});
    }
    headlesstest::HeadlessLevel level;
    render::Camera* camera = nullptr;
    bs::BlurTransitionView* blur = nullptr;
    bs::GameWonSequenceConfiguration won;
    bs::BackgroundManagerConfiguration backgrounds;
};

TEST(BlurTransitionViews, EachHalfStartsAtItsCurvesEndValueAndDestroysItselfWhenDone) {
    const struct {
        bool outro;
        float startAlpha, endAlpha;
        float duration;
    } halves[] = {{false, 0.2f, 0.8f, 1.0f}, {true, 0.6f, 0.1f, 0.5f}};
    for (const auto& h : halves) {
        SCOPED_TRACE(h.outro ? "outro" : "intro");
        BlurScene scene;
        engine::ObjectRef<engine::GameObject> object = scene.blur->GetGameObject().Ref();
        // Index 1 is the second background, so the texture names checked below also show that the
        // index is used and not simply the first entry.
        scene.blur->DoMotionBlurTransition(1, h.outro);
        // Before the first update each layer shows its curve's value at the start of the half.
        EXPECT_FLOAT_EQ(scene.Alpha(scene.blur->background), h.startAlpha);
        EXPECT_FLOAT_EQ(scene.Alpha(scene.blur->foreground), h.startAlpha);
        EXPECT_EQ(scene.blur->background->SharedMaterial()->Values().GetTexture(render::Shader::PropertyToID("_MainTex")),
                  "sea_bg");
        EXPECT_EQ(scene.blur->foreground->SharedMaterial()->Values().GetTexture(render::Shader::PropertyToID("_MainTex")),
                  "sea_fg");
        // The quad covers the screen at the background's depth.
        EXPECT_FLOAT_EQ(scene.blur->GetTransform().LocalPosition().z, 0.3f);
        const Vector3 scale = scene.blur->GetTransform().LocalScale();
        const Vector3 lowerLeft = scene.camera->ScreenToWorldPoint({0, 0, 2.3f});
        const Vector3 upperRight = scene.camera->ScreenToWorldPoint({400, 800, 2.3f});
        // The scale must equal the distance between opposite screen corners at that depth, so a
        // quad one unit wide just fills the view of 400 by 800 pixels.
        EXPECT_NEAR(scale.x, std::fabs(upperRight.x - lowerLeft.x), 1e-4f);
        EXPECT_NEAR(scale.y, std::fabs(upperRight.y - lowerLeft.y), 1e-4f);

        // One frame beyond the half's own length, 1 second or 0.5, so that the last update and the
        // removal have both taken place.
        scene.level.loop.RunFrames(headlesstest::FramesFor(h.duration) + 1);
        EXPECT_FALSE(object) << "the view removes itself when both layers are done";
    }
}

TEST(BlurTransitionViews, TheLayersStretchAndFadeByTheirSetupsAlongTheHalf) {
    BlurScene scene;
    scene.blur->DoMotionBlurTransition(0, false);
    // The view destroys itself when the half ends, so the layers have to be read one frame
    // earlier. The tolerances below allow for the small step that is still to come.
    scene.level.loop.RunFrames(headlesstest::FramesFor(1.0) - 1);  // just before the end of the intro
    const render::Vector4 back = scene.ScaleOffset(scene.blur->background);
    const render::Vector4 front = scene.ScaleOffset(scene.blur->foreground);
    // Only the vertical scale grows, to nearly 3 for the background and 2 for the foreground,
    // while the horizontal scale stays at exactly 1.
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_NEAR(back.y, 3.0f, 0.05f);
    EXPECT_NEAR(front.y, 2.0f, 0.05f);
    EXPECT_NEAR(scene.Alpha(scene.blur->background), 0.8f, 0.02f);
    EXPECT_EQ(back.z, 0.0f);
}

TEST(BlurTransitionViews, AnUnknownBackgroundIndexIsLoggedAndTheViewRemovesItself) {
    // With two backgrounds set up the valid indices are 0 and 1, so these are one below the range,
    // the first one past it and one far beyond.
    for (const int index : {-1, 2, 7}) {
        SCOPED_TRACE(index);
        engine::CaptureLogSink log;
        BlurScene scene;
        engine::ObjectRef<engine::GameObject> object = scene.blur->GetGameObject().Ref();
        scene.blur->DoMotionBlurTransition(index, false);
        EXPECT_TRUE(log.Contains("Missing EndLevelBackgroundSetup for index " + std::to_string(index),
                                 engine::LogLevel::Error));
        EXPECT_EQ(scene.blur->background->SharedMaterial(), nullptr) << "nothing is drawn";
        // The error is logged at once, but the object is checked only after a frame, as its
        // removal takes effect in the loop.
        scene.level.loop.RunFrame();
        EXPECT_FALSE(object);
    }
}

}  // namespace
