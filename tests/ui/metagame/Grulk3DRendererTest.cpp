// The character renderer: what a spawn replaces and keeps, the triggers reaching the model's
// animator, the frozen frame, the one render a frame after a spawn, the spawn at start per mode,
// and the model's pixels in the texture the screen shows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "level/grulk/GrulkView.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ShadowProjector.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/platform/ui/UiFixture.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"
#include "ui/metagame/Grulk3DRenderer.hpp"
#include "ui/metagame/IGrulksCollectionService.hpp"

namespace {

using kq::qb::bubbleshooter::GrulkAnimationParameters;
using kq::qb::bubbleshooter::GrulkCharacter;
using kq::qb::bubbleshooter::GrulkView;
using qb::ui::framework::UI3DObjectRenderer;
using qb::ui::metagame::Grulk;
using qb::ui::metagame::Grulk3DRenderer;

// The renderer is given this layer in the fixture, and the first test checks that a spawned
// model's object ends up on it.
constexpr int kLayer = 20;

// The screens' triggers, each into a state of its own; the model waits in "entry".
constexpr const char* kController = R"({
  "parameters": [ {"name":"EnterCelebration","type":"Trigger"}, {"name":"EnterFTUE","type":"Trigger"},
                  {"name":"ExitFTUE","type":"Trigger"}, {"name":"EnterCharacterCustomisation","type":"Trigger"},
                  {"name":"ChangeCostume","type":"Trigger"} ],
  "layers": [ { "name": "Base Layer", "defaultState": "entry",
    "states": [ {"name":"entry","loop":true}, {"name":"idle","loop":true}, {"name":"celebration","length":2.0,"loop":true},
                {"name":"ftue","length":2.0,"loop":true}, {"name":"customisation","length":2.0,"loop":true},
                {"name":"change_costume","length":4.0} ],
    "transitions": [ {"from":"Any","to":"celebration","conditions":[{"parameter":"EnterCelebration"}]},
                     {"from":"Any","to":"ftue","conditions":[{"parameter":"EnterFTUE"}]},
                     {"from":"ftue","to":"idle","conditions":[{"parameter":"ExitFTUE"}]},
                     {"from":"Any","to":"customisation","conditions":[{"parameter":"EnterCharacterCustomisation"}]},
                     {"from":"Any","to":"change_costume","conditions":[{"parameter":"ChangeCostume"}]} ] } ] })";

// A screen's own controller with a state the model's controller does not have.
constexpr const char* kOverride = R"({
  "parameters": [ {"name":"EnterCelebration","type":"Trigger"} ],
  "layers": [ { "name": "Base Layer", "defaultState": "wait",
    "states": [ {"name":"wait","loop":true}, {"name":"cheer","loop":true} ],
    "transitions": [ {"from":"Any","to":"cheer","conditions":[{"parameter":"EnterCelebration"}]} ] } ] })";

// A map stands in for the collection, so a test decides which characters exist by what it puts in.
// The renderer gets only a pointer to it, through Construct.
class Collection final : public qb::ui::metagame::IGrulksCollectionService {
public:
    std::map<GrulkCharacter, Grulk> grulks;
    // The pointer leads into the map itself, and std::map keeps its nodes in place, so it stays
    // good while other entries are added. An absent character gives null, which is the path
    // Character(9) takes in the first test.
    const Grulk* GetGrulk(GrulkCharacter character) const override {
        const auto it = grulks.find(character);
        return it != grulks.end() ? &it->second : nullptr;
    }
};

// Tests name characters by number, including one such as 9 that has no entry in the collection.
GrulkCharacter Character(int n) { return static_cast<GrulkCharacter>(n); }

// A 200 x 100 screen with a 100 x 100 character view on its left half. The view's studio (camera
// and stage) is a child of the view, as the layouts have it. Models are made by name: a view, an
// animator and a red body 1 unit wide standing on its origin, 2 units tall.
struct RendererScene : uitest::UiScene {
    // Everything is built and wired while the view is inactive, and nothing runs until Start(). A
    // test can therefore still change the renderer's fields between the constructor and Start(),
    // and the start sees those values.
    explicit RendererScene(Grulk3DRenderer::Modes mode = Grulk3DRenderer::Modes::GrulkPrefab,
                           GrulkCharacter atStart = GrulkCharacter::None) {
        collection.grulks[Character(1)] = Grulk{Character(1), 0, 0, "GrulkModel_01"};
        collection.grulks[Character(2)] = Grulk{Character(2), 0, 0, "GrulkModel_02"};
        auto& canvas = AddCanvas();
        view = &AddNode(canvas.GetGameObject(), "View", {0.0f, 0.0f}, {100.0f, 100.0f});
        // The view goes inactive before any component is added, so the renderer cannot start with
        // its camera, container or model source still unset.
        view->SetActive(false);
        auto& studioObject = scenes.CreateObject("Studio", view->GetTransform());
        auto& cameraObject = scenes.CreateObject("Camera", studioObject.GetTransform());
        // One unit up is half the body's height of 2, so the body is centred in the picture; the
        // ten units back leave the model in front of the camera.
        cameraObject.GetTransform().SetLocalPosition({0.0f, 1.0f, -10.0f});
        camera = &cameraObject.AddComponent<render::Camera>();
        // Half the picture's height: 2.5 units are visible in all, so the 2 unit body leaves a
        // quarter unit free above and below.
        camera->SetOrthographicSize(1.25f);
        // The zero alpha is what lets the pixel test tell the body from the clear texture around
        // it.
        camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
        auto& stage = scenes.CreateObject("Stage", studioObject.GetTransform());
        studio = &studioObject;
        view->AddComponent<::ui::RawImage>();
        objectRenderer = &view->AddComponent<UI3DObjectRenderer>();
        objectRenderer->layer = kLayer;
        objectRenderer->SetCamera(camera);
        objectRenderer->SetContainer(&stage.GetTransform());
        renderer = &view->AddComponent<Grulk3DRenderer>();
        renderer->Construct(&collection, nullptr);
        // The first callback turns a model name into a template, the second turns a template into
        // an object under the given parent. Both capture this scene, so it must stay where it was
        // built; the tests keep it as a local and never copy it.
        renderer->SetModelSource(
            [this](const std::string& name) -> std::shared_ptr<const engine::Template> {
                // Recorded before the name is checked, so names that are refused show up as well.
                requested.push_back(name);
                // rfind with position 0 matches only at the start of the name, so this is a prefix
                // test; other names yield no template.
                if (name.rfind("GrulkModel_", 0) != 0) return nullptr;
                // The template carries nothing but its name. The model's parts come from
                // MakeModel, which reads only that name.
                return std::make_shared<const engine::Template>(*engine::Template::Parse("{\"name\": \"" + name + "\"}", name));
            },
            [this](const engine::Template& t, engine::Transform& parent) -> engine::GameObject& { return MakeModel(t.Name(), parent); });
        renderer->mode = mode;
        renderer->grulk = atStart;
        // Used by the spawn at start; later spawns in the tests pass their own trigger.
        renderer->entryStateTrigger = GrulkAnimationParameters::EnterCelebration;
        renderer->studio = studio;
        stageObject = &stage;
    }

    // Each template gets the same build whatever its name, so the "Chest" of the custom template
    // tests also has a view, an animator and a body.
    engine::GameObject& MakeModel(const std::string& name, engine::Transform& parent) {
        auto& model = scenes.CreateObject(name, parent);
        // Deliberately off the origin: the first test then expects (0, 0, 0), which holds only if
        // the spawn resets the position.
        model.GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
        model.AddComponent<GrulkView>();
        model.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(kController));
        auto& body = scenes.CreateObject("Body", model.GetTransform());
        // The body's centre is at y 1 and it is 2 high, so it spans y 0 to 2 and its feet are at
        // the model's origin.
        body.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto& sprite = body.AddComponent<render::SpriteRenderer>();
        sprite.SetSize({1.0f, 2.0f});
        sprite.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        // Kept in order of creation, so made[0] is the first model spawned. A reference reads as
        // null once its object is destroyed, where a raw pointer would dangle.
        made.push_back(model.Ref());
        return model;
    }

    // Activates the view and runs one frame, so the renderer's start has happened when this
    // returns. Fields read at start must be set before the call.
    void Start() {
        view->SetActive(true);
        loop.RunFrame(1.0 / 60.0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame(1.0 / 60.0);
    }
    // Needs a model on show: View() is null before a spawn and after a despawn, and this does not
    // check for it.
    anim::Animator& ShownAnimator() { return renderer->View()->GetGameObject().GetComponent<anim::AnimatorComponent>()->GetAnimator(); }
    bool ShownIn(const char* state) { return ShownAnimator().GetCurrentAnimatorStateInfo(0).IsName(state); }

    Collection collection;
    // The scene owns the objects behind these pointers. After a test destroys the view they
    // dangle, so such tests take an ObjectRef first.
    engine::GameObject* view;
    engine::GameObject* studio;
    engine::GameObject* stageObject;
    render::Camera* camera;
    UI3DObjectRenderer* objectRenderer;
    Grulk3DRenderer* renderer;
    std::vector<std::string> requested;
    std::vector<engine::ObjectRef<engine::GameObject>> made;
};

// One renderer is taken through a chain of spawns, each step relying on what the step before left
// on show. The models made are, in order, GrulkModel_01, GrulkModel_02, Chest and GrulkModel_01
// again, which is what the indexes into made refer to.
TEST(Grulk3DRenderer, ASpawnReplacesTheModelAndOnlySpawningByCharacterChangesTheCharacter) {
    RendererScene s;
    s.Start();
    EXPECT_EQ(s.renderer->View(), nullptr) << "GrulkPrefab with None shows nothing at start";
    EXPECT_TRUE(s.requested.empty());

    s.renderer->Spawn(Character(1), GrulkAnimationParameters::EnterCelebration);
    // Comparing the whole list also shows that the model was asked for just once.
    EXPECT_EQ(s.requested, (std::vector<std::string>{"GrulkModel_01"})) << "the collection entry's model template";
    EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), Character(1));
    ASSERT_NE(s.renderer->View(), nullptr);
    EXPECT_EQ(s.renderer->View()->GetGameObject().Layer(), kLayer);
    EXPECT_EQ(s.renderer->View()->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0})) << "at the stage's origin";

    s.renderer->Spawn(Character(2), GrulkAnimationParameters::None);
    // The checks on removed models and child counts come after a frame, so that a destruction
    // carried out at the end of the frame is complete.
    s.Frames(1);
    EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), Character(2));
    EXPECT_EQ(s.made[0].Get(), nullptr) << "the earlier model is destroyed";
    EXPECT_EQ(s.stageObject->GetTransform().ChildCount(), 1);

    const engine::Template custom = *engine::Template::Parse(R"({"name": "Chest"})", "Chest");
    engine::GameObject* chest = s.renderer->Spawn(custom, GrulkAnimationParameters::None);
    s.Frames(1);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Name(), "Chest");
    EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), Character(2)) << "a template spawn keeps the character";
    EXPECT_EQ(s.made[1].Get(), nullptr);

    // A character not in the collection shows nothing new and is named in the error.
    engine::CaptureLogSink log;
    // GetGrulk returns null for 9. The current character must stay 2, left from the spawn before
    // the chest.
    s.renderer->Spawn(Character(9), GrulkAnimationParameters::None);
    EXPECT_TRUE(log.Contains("character 9 is not in the collection", engine::LogLevel::Error));
    EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), Character(2));

    // None shows no one, without an error.
    log.Clear();
    // A trigger is passed although there will be no animator to receive it; that must not raise an
    // error either. The log was cleared first, so the count below leaves out the error for
    // character 9.
    s.renderer->Spawn(GrulkCharacter::None, GrulkAnimationParameters::EnterCelebration);
    s.Frames(1);
    EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), GrulkCharacter::None);
    EXPECT_EQ(s.stageObject->GetTransform().ChildCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // Spawned and despawned with no frame between, so the model goes before its first update.
    s.renderer->Spawn(Character(1), GrulkAnimationParameters::None);
    s.renderer->Despawn();
    s.Frames(1);
    EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), GrulkCharacter::None);
    EXPECT_EQ(s.renderer->View(), nullptr);
    EXPECT_EQ(s.stageObject->GetTransform().ChildCount(), 0) << "a despawn removes the model";
}

// Each case spawns with its entry trigger, sends the later ones a frame apart and compares the
// state reached at the end.
TEST(Grulk3DRenderer, TriggersReachTheModelsAnimator) {
    struct Case {
        GrulkAnimationParameters entry;
        std::vector<GrulkAnimationParameters> then;
        const char* state;
    };
    using P = GrulkAnimationParameters;
    // The ExitFTUE case needs both steps: its transition leaves only from "ftue", so the path is
    // entry, ftue, idle. The other triggers work from any state.
    const std::vector<Case> cases = {
        {P::None, {}, "entry"},
        {P::EnterCelebration, {}, "celebration"},
        {P::None, {P::EnterFTUE}, "ftue"},
        {P::None, {P::EnterFTUE, P::ExitFTUE}, "idle"},
        {P::EnterCharacterCustomisation, {}, "customisation"},
        {P::EnterCharacterCustomisation, {P::ChangeCostume}, "change_costume"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no state or pending trigger carries over from the one
        // before.
        RendererScene s;
        s.Start();
        s.renderer->Spawn(Character(1), c.entry);
        s.Frames(1);
        for (const P trigger : c.then) {
            s.renderer->SetAnimationTrigger(trigger);
            // The frame lets the animator take the transition before the next trigger is set.
            s.Frames(1);
        }
        EXPECT_TRUE(s.ShownIn(c.state)) << c.state;
    }
}

// Both controllers answer EnterCelebration, but with different states: "cheer" in the override,
// "celebration" in the model's own. The state reached therefore tells which controller is running.
TEST(Grulk3DRenderer, AnOverriddenAnimatorReplacesTheModelsOwn) {
    RendererScene s;
    s.renderer->overriddenAnimator = anim::AnimatorController::FromText(kOverride);
    s.Start();
    s.renderer->Spawn(Character(1), GrulkAnimationParameters::EnterCelebration);
    s.Frames(1);
    EXPECT_TRUE(s.ShownIn("cheer")) << "the override's states";
    s.renderer->overriddenAnimator = nullptr;
    // The same character is spawned again because the cleared override is expected to take effect
    // on a new model.
    s.renderer->Spawn(Character(1), GrulkAnimationParameters::EnterCelebration);
    s.Frames(1);
    EXPECT_TRUE(s.ShownIn("celebration")) << "without one, the model's own";
}

TEST(Grulk3DRenderer, GoToAnimationFrameHoldsTheModelInThatFrame) {
    RendererScene s;
    s.Start();
    EXPECT_FALSE(s.renderer->GoToAnimationFrame("change_costume", 0.5f)) << "no model";
    s.renderer->Spawn(Character(1), GrulkAnimationParameters::None);
    // The state is 4 seconds long, so 0.25 is its first second.
    EXPECT_TRUE(s.renderer->GoToAnimationFrame("change_costume", 0.25f));
    // Thirty frames of 1/60 are half a second. A running animation would have moved on by 0.5 / 4
    // = 0.125, to 0.375.
    s.Frames(30);
    const anim::AnimatorStateInfo info = s.ShownAnimator().GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("change_costume"));
    EXPECT_FLOAT_EQ(info.NormalizedTime, 0.25f) << "frozen: half a second later it is still a quarter through";
    // This time a model is present, so the false comes from the unknown state name.
    EXPECT_FALSE(s.renderer->GoToAnimationFrame("no_such_state", 0.5f));
}

// The camera's enabled flag shows when a render is due: off in the spawn's own frame, on after the
// next, off again once drawn. With renderOnSpawn false it must stay off.
TEST(Grulk3DRenderer, RenderOnSpawnDrawsOnceOnTheNextFrame) {
    for (const bool renderOnSpawn : {true, false}) {
        RendererScene s;
        s.renderer->renderOnSpawn = renderOnSpawn;
        s.Start();
        s.renderer->Spawn(Character(1), GrulkAnimationParameters::None);
        EXPECT_FALSE(s.camera->Enabled()) << "not in the frame of the spawn";
        s.Frames(1);
        EXPECT_EQ(s.camera->Enabled(), renderOnSpawn) << "render on spawn " << renderOnSpawn;
        if (!renderOnSpawn) continue;
        s.Draw();
        EXPECT_FALSE(s.camera->Enabled()) << "one frame, then the camera is off again";
        // No spawn happens in these frames, so a camera that came back on would mean the request
        // had not been used up.
        s.Frames(2);
        EXPECT_FALSE(s.camera->Enabled()) << "once per spawn";
    }
}

TEST(Grulk3DRenderer, TheRenderAfterASpawnIsSkippedWhenTheRendererIsGone) {
    // Opened before the scene is built, so it also catches errors from setup and start.
    engine::CaptureLogSink log;
    RendererScene s;
    s.renderer->renderOnSpawn = true;
    s.Start();
    s.renderer->Spawn(Character(1), GrulkAnimationParameters::None);
    // Taken while the camera is alive; s.camera itself may not be followed after the view is
    // destroyed.
    engine::ObjectRef<render::Camera> camera(s.camera);
    // The screen closes in the frame of the spawn: the waiting render must not reach the freed
    // renderer or its camera (the sanitizer catches a read of either).
    s.scenes.Destroy(*s.view);
    // The waiting render is due on the first of these frames; the others give a late one the
    // chance to show itself.
    s.Frames(3);
    EXPECT_EQ(camera.Get(), nullptr) << "the camera went with the studio";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The fields are set before Start() and no test code calls Spawn, so whatever is shown was chosen
// by the mode alone.
TEST(Grulk3DRenderer, AtStartTheModeChoosesWhatIsShown) {
    struct Case {
        const char* what;
        // Held as an int so that the table can carry 7, which is cast to the enum when the scene
        // is built.
        int mode;
        GrulkCharacter grulk;
        bool customTemplate;
        const char* shown;  // null: nothing
        // The template case also sets character 2 but expects None here: in that mode the grulk
        // field is not taken up.
        GrulkCharacter current;
        bool error;
    };
    const std::vector<Case> cases = {
        {"a character", 0, Character(2), false, "GrulkModel_02", Character(2), false},
        {"None", 0, GrulkCharacter::None, false, nullptr, GrulkCharacter::None, false},
        {"a template", 1, Character(2), true, "Chest", GrulkCharacter::None, false},
        {"a mode out of range", 7, Character(2), false, nullptr, GrulkCharacter::None, true},
    };
    for (const Case& c : cases) {
        engine::CaptureLogSink log;
        RendererScene s(static_cast<Grulk3DRenderer::Modes>(c.mode), c.grulk);
        if (c.customTemplate) s.renderer->customTemplate = std::make_shared<const engine::Template>(*engine::Template::Parse(R"({"name": "Chest"})", "Chest"));
        s.Start();
        engine::GameObject* shown = s.objectRenderer->Shown();
        if (c.shown == nullptr) {
            EXPECT_EQ(shown, nullptr) << c.what;
        } else {
            ASSERT_NE(shown, nullptr) << c.what;
            EXPECT_EQ(shown->Name(), c.shown) << c.what;
        }
        EXPECT_EQ(s.renderer->CurrentGrulkCharacter(), c.current) << c.what;
        // Compared with the flag, not just expected, so the valid modes are also checked to be
        // free of this error.
        EXPECT_EQ(log.Contains("mode 7 is out of range", engine::LogLevel::Error), c.error) << c.what;
        // Only the character case gets here. The extra frame lets the animator follow the
        // EnterCelebration set by the fixture.
        if (c.shown != nullptr && !c.customTemplate) {
            s.Frames(1);
            EXPECT_TRUE(s.ShownIn("celebration")) << "the entry trigger at start";
        }
    }
}

// Checks the path from model to screen: the studio is moved out, the camera draws the body into
// the texture, and the view shows that texture on the canvas.
TEST(Grulk3DRenderer, TheTextureHoldsTheModelWhereItStandsAndTheStudioLeavesTheCanvas) {
    RendererScene s;
    // Keeps the texture current without a new spawn, which the colour change at the end depends
    // on.
    s.renderer->renderEveryFrame = true;
    s.Start();
    EXPECT_EQ(s.studio->GetTransform().Parent(), nullptr) << "moved out of the canvas";
    // A unit scale keeps the pixel sums below valid; a scale taken over from the canvas would
    // change the body's size in the picture.
    EXPECT_EQ(s.studio->GetTransform().LossyScale(), (engine::Vector3{1, 1, 1}));
    s.Draw();
    EXPECT_LT(s.frame->GetPixel(50, uitest::kHeight - 1 - 50).r, 0.1f) << "no white box before a model is shown";
    s.renderer->Spawn(Character(1), GrulkAnimationParameters::None);
    s.Frames(1);
    s.Draw();
    const render::Texture2D& pixels = *s.objectRenderer->Texture()->Pixels();
    ASSERT_EQ(pixels.Width(), 100);
    // The camera looks at (0, 1) with 1.25 units to the top edge: 40 pixels a unit, the body from
    // x -0.5 to 0.5 (pixels 30 to 70) and y 0 to 2 (pixels 10 to 90).
    const engine::Color body = pixels.GetPixel(50, 50);
    EXPECT_GT(body.r, 0.9f);
    EXPECT_GT(body.a, 0.9f);
    // Pixel (35, 15) is x (35 - 50) / 40 = -0.375 and y 1 + (15 - 50) / 40 = 0.125, five pixels
    // inside both edges.
    EXPECT_GT(pixels.GetPixel(35, 15).r, 0.9f) << "near the body's lower left corner";
    EXPECT_LT(pixels.GetPixel(10, 50).a, 0.1f) << "beside the body the texture is clear";
    // Row 95 is y 1 + 45 / 40 = 2.125, just over the body's top at 2. Rows in the texture count up
    // from the bottom.
    EXPECT_LT(pixels.GetPixel(50, 95).a, 0.1f) << "above the head the texture is clear";
    // The screen shows it in the view, and the other half of the screen is untouched.
    EXPECT_GT(s.frame->GetPixel(50, uitest::kHeight - 1 - 50).r, 0.9f);
    // Column 150 lies in the right half, outside the 100 wide view.
    EXPECT_LT(s.frame->GetPixel(150, uitest::kHeight - 1 - 50).r, 0.1f);
    // Drawn every frame: the texture follows the model.
    s.renderer->View()->GetGameObject().GetTransform().GetChild(0).GetGameObject().GetComponent<render::SpriteRenderer>()->SetColor(
        {0.0f, 1.0f, 0.0f, 1.0f});
    s.Frames(1);
    s.Draw();
    EXPECT_GT(s.objectRenderer->Texture()->Pixels()->GetPixel(50, 50).g, 0.9f);
}

// The first scene is gone before the second is built, so the distance checked at the end shows
// that a later studio does not take the earlier one's place even when that is free.
TEST(Grulk3DRenderer, EachStudioStandsApartAndGoesWithItsRenderer) {
    // Declared outside the block because the position must outlive the scene it was read from.
    float first = 0.0f;
    {
        RendererScene a;
        a.Start();
        first = a.studio->GetTransform().Position().x;
        EXPECT_GE(first, Grulk3DRenderer::StudioOriginX) << "far from the scene";
        engine::ObjectRef<engine::GameObject> studio = a.studio->Ref();
        a.scenes.Destroy(*a.view);
        a.Frames(2);
        EXPECT_EQ(studio.Get(), nullptr) << "the studio goes with the renderer";
    }
    RendererScene b;
    b.Start();
    // The absolute value accepts a step in either direction along x.
    EXPECT_GE(std::abs(b.studio->GetTransform().Position().x - first), Grulk3DRenderer::StudioSpacing);
}

}  // namespace
