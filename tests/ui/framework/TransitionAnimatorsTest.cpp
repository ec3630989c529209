/*
 * Runs the screen transition animators and the background capture behind popups on hand-made
 * screens, frame by frame. Stage supplies screens, scene cameras, a fake renderer and a completion
 * counter; a test builds a context from source to destination, starts the animator and then steps
 * the loop. Results are read from alphas, positions, scales, materials and camera states, and from
 * the pixels the fake renderer painted. Stage also sets global state (renderer, device facts, time
 * scale), which its destructor puts back for the next test. The last group follows a captured
 * still through stacking, release and dismissal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Device.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Shader.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/BaseCanvasController.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace {

namespace fw = qb::ui::framework;
using storyboard::TransitionContext;

// Animated is the class the navigator can present. Bare is never furnished with transition data,
// so it drives the missing-data paths, and its class name appears in the expected messages.
class Animated : public fw::BaseCanvasController {};
class Bare : public fw::BaseCanvasController {};

// Screens made by hand (a camera, groups, rects and a background image each) and scene cameras;
// the immediate renderer paints a camera's background colour into its target and records it.
// The project's registry outlives the scene objects, as in the game.
struct Registry {
    fw::CameraCaptureService captures;
};

// The order of the bases matters: Registry is built first and destroyed last, so capture cameras
// can still reach it while Navigation takes the scene objects down.
struct Stage : Registry, navtest::Navigation {
    // Plain pointers into objects the scene owns; they are good only as long as the Stage and the
    // screen object live.
    struct Parts {
        engine::GameObject* object = nullptr;
        fw::CanvasControllerTransitionData* data = nullptr;
        ui::Image* image = nullptr;
        render::Camera* camera = nullptr;
    };

    Stage() {
        engine::Time::SetTimeScale(1.0f);
        registry.Register<Animated>("Test.Animated");
        navigator.RegisterClassName<Animated>("Test.Animated");
        navigator.SetScreenTemplates({{"Test.Animated", "animated"}});
        // Screens the navigator makes get the same parts as those from Screen, so capture also
        // works on presented screens.
        build = [this](engine::GameObject& object) { Furnish(object); };
        render::Camera::SetImmediateRenderer(this, [this](render::Camera& camera) {
            // The name is recorded before the target is looked at, so a camera drawing to the
            // screen is noted too. Filling the whole target means the last camera rendered decides
            // every pixel, which makes the render order visible in the picture.
            rendered.push_back(camera.GetGameObject().Name());
            const auto& target = camera.TargetTexture();
            if (target == nullptr) return;
            const engine::Color c = camera.BackgroundColor();
            for (int y = 0; y < target->Height(); ++y)
                for (int x = 0; x < target->Width(); ++x) target->Pixels()->SetPixel(x, y, c);
        });
        engine::DeviceFacts device;
        // Small, with different sides, so that full fills are cheap and swapped dimensions would
        // show: a capture at divisor 2 must be 20 by 30.
        device.ScreenWidth = 40;
        device.ScreenHeight = 60;
        engine::Device::SetFacts(device);
    }
    // The renderer lambda holds this, so it has to be cleared before the Stage is gone. The time
    // scale is reset because several tests leave it at 0, which would freeze game time in later
    // ones.
    ~Stage() {
        render::Camera::ClearImmediateRenderer(this);
        engine::Device::ResetFacts();
        engine::Time::SetTimeScale(1.0f);
    }

    Parts Furnish(engine::GameObject& object) {
        Parts p{&object};
        // The object may come with a canvas already, so one is added only if it is missing.
        if (object.GetComponent<ui::Canvas>() == nullptr) object.AddComponent<ui::Canvas>();
        auto& cam = scenes.CreateObject(object.Name() + " camera", object.GetTransform());
        p.camera = &cam.AddComponent<render::Camera>();
        // Above the depths of 1 and less that the tests give their scene cameras.
        p.camera->SetDepth(10.0f);
        object.GetComponent<ui::Canvas>()->SetWorldCamera(p.camera);
        auto& background = scenes.CreateObject("background", object.GetTransform());
        auto& content = scenes.CreateObject("content", object.GetTransform());
        p.data = &object.AddComponent<fw::CanvasControllerTransitionData>();
        p.data->backgroundCanvasGroup = engine::ObjectRef<ui::CanvasGroup>(&background.AddComponent<ui::CanvasGroup>());
        p.data->contentCanvasGroup = engine::ObjectRef<ui::CanvasGroup>(&content.AddComponent<ui::CanvasGroup>());
        p.data->backgroundTransform = engine::ObjectRef<ui::RectTransform>(&background.AddComponent<ui::RectTransform>());
        p.data->contentTransform = engine::ObjectRef<ui::RectTransform>(&content.AddComponent<ui::RectTransform>());
        p.image = &background.AddComponent<ui::Image>();
        p.data->backgroundImages.emplace_back(p.image);
        return p;
    }
    // The controller is added last, once canvas, camera and transition data are in place. Pass
    // parts to reach those pieces afterwards.
    template <class T = Animated>
    T& Screen(const std::string& name, Parts* parts = nullptr) {
        auto& object = scenes.CreateObject(name);
        Parts p = Furnish(object);
        if (parts != nullptr) *parts = p;
        return object.AddComponent<T>();
    }
    // The CaptureCamera component ties the camera to this Stage's registry, which is where a
    // capture finds the cameras to render and switch off. Screen cameras from Furnish get no such
    // component.
    render::Camera& SceneCamera(const std::string& name, float depth, engine::Color colour) {
        auto& object = scenes.CreateObject(name);
        auto& camera = object.AddComponent<render::Camera>();
        camera.SetDepth(depth);
        camera.SetBackgroundColor(colour);
        auto& capture = object.AddComponent<fw::CaptureCamera>();
        capture.Construct(captures);
        return camera;
    }
    // Upstream means the way back: the source is the screen that leaves. The callback counts
    // instead of setting a flag, so a transition completed twice shows as 2. The counter must
    // outlive the last use of the context.
    std::shared_ptr<TransitionContext> Context(storyboard::CanvasController* source, storyboard::CanvasController* destination,
                                               bool upstream, int* completions) {
        return std::make_shared<TransitionContext>(source, destination, upstream, [completions] { ++*completions; });
    }
    // A frame without an argument is 1/60 s, so 15 frames are 0.25 s and 18 are 0.3 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }

    std::vector<std::string> rendered;
};

TEST(MoveAndFadeAnimator, SkipsAnOffDirectionAndCompletesWithoutDataAtOnce) {
    struct Case {
        const char* what;
        bool intro, outro, upstream, withData;
        const char* message;
        engine::LogLevel level;
    };
    const Case cases[] = {
        {"intro off", false, true, false, true, "Skipping intro", engine::LogLevel::Info},
        {"outro off", true, false, true, true, "Skipping outro", engine::LogLevel::Info},
        {"no transition data, intro", true, true, false, false, "Missing CanvasControllerTransitionData component for Bare",
         engine::LogLevel::Error},
        {"no transition data, outro", true, true, true, false, "Missing CanvasControllerTransitionData component for Bare",
         engine::LogLevel::Error},
    };
    for (const Case& c : cases) {
        Stage s;
        auto& other = s.Screen("other");
        auto& bare = s.scenes.CreateObject("bare").AddComponent<Bare>();
        // The screen under test is either a furnished popup or the bare one. The other screen
        // always has data, so a message naming Bare shows that the animator looked at the right
        // end of the transition.
        storyboard::CanvasController* animated = c.withData ? static_cast<storyboard::CanvasController*>(&s.Screen("popup"))
                                                            : &bare;
        fw::MoveAndFadeTransitionAnimator animator;
        animator.intro = c.intro;
        animator.outro = c.outro;
        // Both fades are on, so an animator that failed to skip would have work to do and would
        // not complete within the call.
        animator.introContentFade.enabled = animator.outroContentFade.enabled = true;
        int completions = 0;
        // The animated screen is the source on the way back and the destination on the way in.
        auto context = c.upstream ? s.Context(animated, &other, true, &completions) : s.Context(&other, animated, false, &completions);
        engine::CaptureLogSink log;
        animator.AnimateTransition(context);
        EXPECT_EQ(completions, 1) << c.what << ": completed within the call";
        EXPECT_TRUE(log.Contains(c.message, c.level)) << c.what;
        // Half a second, longer than the default 0.3 s fade, so a second completion from a
        // leftover tween would have come by now.
        s.Frames(30);
        EXPECT_EQ(completions, 1) << c.what << ": once";
    }
}

TEST(MoveAndFadeAnimator, InsertsEachEnabledStepAtItsDelayOnTheChosenClock) {
    struct Case {
        const char* what;
        bool useScaledTime;
        float timeScale;
        bool moves;
    };
    // Only game time with the game paused stands still; real time ignores the time scale.
    const Case cases[] = {
        {"real time, game paused", false, 0.0f, true},
        {"real time, game running", false, 1.0f, true},
        {"game time, game paused", true, 0.0f, false},
        {"game time, game running", true, 1.0f, true},
    };
    for (const Case& c : cases) {
        Stage s;
        Stage::Parts p;
        auto& root = s.Screen("root");
        auto& popup = s.Screen("popup", &p);
        p.data->ContentTransform()->SetAnchoredPosition({0.0f, 0.0f});
        fw::MoveAndFadeTransitionAnimator animator;
        animator.useScaledTime = c.useScaledTime;
        animator.introContentFade = {};
        animator.introContentFade.enabled = true;
        // The move fills 0 to 0.25 s and the fade 0.25 to 0.5 s. As they do not overlap, one can
        // be seen finished while the other has barely begun.
        animator.introContentFade.delay = 0.25f;
        animator.introContentFade.duration = 0.25f;
        animator.introContentMove.enabled = true;
        animator.introContentMove.duration = 0.25f;
        animator.introContentMove.value = {100.0f, -40.0f};
        animator.introBackgroundFade.enabled = false;  // stays as it is
        p.data->BackgroundCanvasGroup()->alpha = 0.7f;
        engine::Time::SetTimeScale(c.timeScale);
        int completions = 0;
        animator.AnimateTransition(s.Context(&root, &popup, false, &completions));
        // Checked before any frame: the alpha must drop to 0 in the call itself, or the content
        // would be visible during the delay.
        EXPECT_FLOAT_EQ(p.data->ContentCanvasGroup()->alpha, 0.0f) << c.what << ": the intro fade starts from 0";
        s.Frames(15);  // 0.25 s
        const engine::Vector2 at = p.data->ContentTransform()->AnchoredPosition();
        if (c.moves) {
            EXPECT_NEAR(at.x, 100.0f, 0.01f) << c.what;
            EXPECT_NEAR(at.y, -40.0f, 0.01f) << c.what;
            // The tolerance leaves room for one frame of the fade: 1 of its 15 frames is about
            // 0.067.
            EXPECT_NEAR(p.data->ContentCanvasGroup()->alpha, 0.0f, 0.07f) << c.what << ": the fade waits for its delay";
            // 23 frames in all, so the fade is 8 of 15 frames along, a little over half. The
            // bounds are wide enough not to depend on the exact easing.
            s.Frames(8);
            EXPECT_GT(p.data->ContentCanvasGroup()->alpha, 0.3f) << c.what;
            EXPECT_LT(p.data->ContentCanvasGroup()->alpha, 0.8f) << c.what;
            EXPECT_EQ(completions, 0) << c.what;
            // Frame 31 is at about 0.517 s, just past the 0.5 s end of the fade.
            s.Frames(8);
            EXPECT_FLOAT_EQ(p.data->ContentCanvasGroup()->alpha, 1.0f) << c.what;
            EXPECT_EQ(completions, 1) << c.what << ": completes with the sequence";
        } else {
            EXPECT_FLOAT_EQ(at.x, 0.0f) << c.what;
            // 75 frames in all, 1.25 s of real time and more than twice the sequence, yet nothing
            // may complete.
            s.Frames(60);
            EXPECT_EQ(completions, 0) << c.what;
        }
        EXPECT_FLOAT_EQ(p.data->BackgroundCanvasGroup()->alpha, 0.7f) << c.what << ": a disabled step does nothing";
    }
}

TEST(MoveAndFadeAnimator, AMoveFromTransitionRunsFromTheValueToWhereTheRectIs) {
    Stage s;
    Stage::Parts p;
    auto& root = s.Screen("root");
    auto& popup = s.Screen("popup", &p);
    p.data->BackgroundTransform()->SetAnchoredPosition({5.0f, 6.0f});
    fw::MoveAndFadeTransitionAnimator animator;
    animator.outroBackgroundMove.enabled = true;
    // This turns the meaning of value round: it becomes the starting point, and the rect's
    // position at the call becomes the end. Here x runs from -300 to 5, while in the test above
    // value was the target.
    animator.outroBackgroundMove.fromTransition = true;
    animator.outroBackgroundMove.value = {-300.0f, 0.0f};
    int completions = 0;
    animator.AnimateTransition(s.Context(&popup, &root, true, &completions));
    s.Frames(1);
    // After one frame the rect must already be near the start value, so it was moved there and did
    // not set off from 5.
    EXPECT_LT(p.data->BackgroundTransform()->AnchoredPosition().x, -200.0f);
    s.Frames(30);
    EXPECT_NEAR(p.data->BackgroundTransform()->AnchoredPosition().x, 5.0f, 0.01f);
    EXPECT_EQ(completions, 1);
}

TEST(MoveAndFadeAnimator, EachModeTreatsTheBackgroundImagesAndTheScreensBeneathItsWay) {
    using Mode = fw::MoveAndFadeTransitionAnimator::Mode;
    struct Case {
        Mode mode;
        bool capturedAfterIntro;  // the scene camera off and its still shown
        const char* materialDuringFade;
        const char* materialAfterIntro;
    };
    // The material names in the Default row are not compared; the checks below expect "own" there,
    // since that mode leaves the image's material alone. In the other rows "none" means that the
    // material was set to null.
    const Case cases[] = {
        {Mode::Default, false, "none", "none"},
        {Mode::SetOpaqueMaterialAfterBlend, true, "none", "opaque"},
        {Mode::CaptureBackgroundToTexture, true, "background", "blend"},
    };
    auto opaque = std::make_shared<render::Material>(render::ProgramId::UiDefault, render::BlendMode::Opaque);
    auto background = std::make_shared<render::Material>(render::ProgramId::UiDefault, render::BlendMode::Alpha);
    auto blend = std::make_shared<render::Material>(render::ProgramId::UiBlendBackground, render::BlendMode::Opaque);
    for (const Case& c : cases) {
        const std::string what = engine::EnumNames<Mode>::Name(c.mode).data();
        Stage s;
        Stage::Parts p, rootParts;
        render::Camera& level = s.SceneCamera("level", 0.0f, engine::Color{0.0f, 1.0f, 0.0f, 1.0f});
        auto& root = s.Screen("root", &rootParts);
        auto& popup = s.Screen("popup", &p);
        // Without a material of its own the image would hold null, and Default leaving it alone
        // could not be told from a mode that clears it.
        p.image->SetMaterial(std::make_shared<render::Material>());  // the template's own
        const render::MaterialHandle own = p.image->Material();
        fw::MoveAndFadeTransitionAnimator animator;
        animator.mode = c.mode;
        animator.opaqueUiMaterial = opaque;
        animator.backgroundUiMaterial = background;
        animator.blendBackgroundUiMaterial = blend;
        animator.introBackgroundFade.enabled = animator.outroBackgroundFade.enabled = true;
        animator.introBackgroundFade.duration = animator.outroBackgroundFade.duration = 0.1f;
        // Materials are told apart by handle, except the blend one: the animator puts a new
        // material on the image, so that is recognised by its program. The handle comparisons come
        // first, so the order of the tests matters.
        auto name = [&](const render::MaterialHandle& m) -> std::string {
            if (m == nullptr) return "none";
            if (m == own) return "own";
            if (m == opaque) return "opaque";
            if (m == background) return "background";
            if (m->Program() == render::ProgramId::UiBlendBackground) return "blend";
            return "other";
        };
        int completions = 0;
        animator.AnimateTransition(s.Context(&root, &popup, false, &completions));
        const std::string during = name(p.image->Material());
        EXPECT_EQ(during, c.mode == Mode::Default ? "own" : c.materialDuringFade) << what;
        // The fading background still lets the live scene through, so the scene camera may go off
        // only once the fade has ended.
        EXPECT_TRUE(level.Enabled()) << what << ": captured only after the fade";
        // Ten frames are about 0.167 s, enough for the 0.1 s fade in every mode.
        s.Frames(10);
        ASSERT_EQ(completions, 1) << what;
        EXPECT_EQ(name(p.image->Material()), c.mode == Mode::Default ? "own" : c.materialAfterIntro) << what;
        EXPECT_EQ(level.Enabled(), !c.capturedAfterIntro) << what;
        // Exactly one render, and only of the scene camera: neither screen's own camera belongs in
        // the still.
        EXPECT_EQ(s.rendered, c.capturedAfterIntro ? std::vector<std::string>{"level"} : std::vector<std::string>{}) << what;
        if (c.mode == Mode::CaptureBackgroundToTexture) {
            const auto still = p.image->Material()->Values().GetTextureHandle(render::Shader::PropertyToID("_BgTex"));
            ASSERT_TRUE(still.has_value()) << what;
            ASSERT_NE(*still, nullptr);
            EXPECT_EQ((*still)->GetPixel(3, 3), (engine::Color{0.0f, 1.0f, 0.0f, 1.0f})) << what << ": the level's picture";
            EXPECT_NE(p.image->Material(), blend) << what << ": a material of its own, made from the blend one";
        }
        // The outro brings the scene back before its fade starts.
        animator.AnimateTransition(s.Context(&popup, &root, true, &completions));
        // Checked with no frame run since the call, as the scene has to be back before the
        // background begins to turn transparent.
        EXPECT_TRUE(level.Enabled()) << what;
        s.Frames(10);
        EXPECT_EQ(completions, 2) << what;
        EXPECT_FLOAT_EQ(p.data->BackgroundCanvasGroup()->alpha, 0.0f) << what;
        // The still is held by a component on the camera of the screen beneath the popup. It may
        // be absent in a mode that captures nothing; where it exists it must have let go.
        auto* held = rootParts.camera->GetGameObject().GetComponent<fw::CanvasBackground>();
        if (held != nullptr) {
            EXPECT_FALSE(held->Holding()) << what;
        }
    }
}

TEST(MoveAndFadeAnimator, AnAssetReadsOrSaysWhatIsWrong) {
    // Stands in for the material store: one known name, and null for others, which the reader has
    // to turn into an error.
    auto materials = [](const std::string& name) -> render::MaterialHandle {
        return name == "UiOpaque" ? std::make_shared<render::Material>() : nullptr;
    };
    struct Case {
        const char* json;
        const char* error;  // empty: it reads
    };
    // 3 and -1 lie just outside the range on either side. All rows are well-formed JSON, so parse
    // does not throw and the errors come from the animator's own reading. Each message starts with
    // the asset's name so that a bad asset can be found.
    const Case cases[] = {
        {R"({"mode": 2, "opaqueUiMaterial": "UiOpaque", "introContentFade": {"enabled": true, "easing": "OutQuad"}})", ""},
        {R"({"mode": 3})", "transition animator 'PopupCapture': mode 3 is none of 0, 1 and 2"},
        {R"({"mode": -1})", "transition animator 'PopupCapture': mode -1 is none of 0, 1 and 2"},
        {R"({"mode": "Capture"})", "transition animator 'PopupCapture': 'mode' is not a whole number"},
        {R"({"opaqueUiMaterial": "Nope"})", "transition animator 'PopupCapture': 'opaqueUiMaterial' names no material: Nope"},
        {R"({"introContentMove": {"easing": "Wobbly"}})", "transition animator 'PopupCapture': 'easing' names no ease: Wobbly"},
        {R"([1, 2])", "transition animator 'PopupCapture': not an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto animator = fw::MoveAndFadeTransitionAnimator::FromJson(nlohmann::json::parse(c.json), "PopupCapture", materials, error);
        if (std::string(c.error).empty()) {
            ASSERT_NE(animator, nullptr) << c.json << ": " << error;
            // The 2 in the JSON is this enumerator's value, so reordering the enum would change
            // what existing assets mean.
            EXPECT_EQ(animator->mode, fw::MoveAndFadeTransitionAnimator::Mode::CaptureBackgroundToTexture);
            EXPECT_NE(animator->opaqueUiMaterial, nullptr);
            EXPECT_TRUE(animator->introContentFade.enabled);
            EXPECT_EQ(animator->introContentFade.easing, tween::Ease::OutQuad);
            EXPECT_FLOAT_EQ(animator->introContentFade.duration, 0.3f) << "the default duration";
        } else {
            EXPECT_EQ(animator, nullptr) << c.json;
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(ScaleAndFadeAnimator, CurvesRunBothWaysWithAndWithoutReversal) {
    fw::ScaleAndFadeBackgroundCanvasGroupTransitionAnimator a;
    const kq::lib::curves::AnimationCurve curve = fw::ScaleAndFadeBackgroundCanvasGroupTransitionAnimator::DefaultCurve();
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.Keys()[0].outTangent, 3.00052f);
    EXPECT_FLOAT_EQ(curve.Keys()[1].inTangent, 0.05463887f);
    EXPECT_FLOAT_EQ(a.upstreamDuration, 0.3f);
    EXPECT_FLOAT_EQ(a.downstreamDuration, 0.15f);
    struct Case {
        bool upstream, reverseScale, reverseFade;
        float p;
        float scale, fade;
    };
    const float c3 = curve.Evaluate(0.3f), c7 = curve.Evaluate(0.7f);
    // This guards the table below. On a straight line c3 would be 0.3 and c7 0.7, so 1 - c3 would
    // equal c7 and the reversed and plain rows could not be told apart.
    ASSERT_GT(c3, 0.3f) << "the curve leaves steeply";
    // With p = 0.3 on the way back, the plain scale is 1 - curve(0.3) and the reversed one is
    // curve(0.7), both running from 1 to 0. The plain fade is curve(0.3) and the reversed one 1 -
    // curve(0.7), both running from 0 to 1. The fade value is progress, not alpha: at 1 on the way
    // back the background is gone.
    const Case cases[] = {
        {false, false, false, 0.3f, c3, c3},
        {false, true, true, 0.3f, c3, c3},  // reversal is for the way back only
        {true, false, false, 0.3f, 1.0f - c3, c3},
        {true, true, false, 0.3f, c7, c3},
        {true, false, true, 0.3f, 1.0f - c3, 1.0f - c7},
        {true, true, true, 0.3f, c7, 1.0f - c7},
        {true, false, false, 0.0f, 1.0f, 0.0f},
        {true, false, false, 1.0f, 0.0f, 1.0f},
        {true, true, false, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        a.reverseScaleCurveOnUpstream = c.reverseScale;
        a.reverseFadeCurveOnUpstream = c.reverseFade;
        EXPECT_NEAR(a.ScaleValue(c.p, c.upstream), c.scale, 1e-5f) << c.upstream << c.reverseScale << " p " << c.p;
        EXPECT_NEAR(a.FadeValue(c.p, c.upstream), c.fade, 1e-5f) << c.upstream << c.reverseFade << " p " << c.p;
    }
}

TEST(ScaleAndFadeAnimator, ScalesTheContentAndFadesTheBackgroundOverTheDirectionsDuration) {
    struct Case {
        bool upstream;
        bool useScaledTime;
        float timeScale;
        int framesToEnd;
        float scaleAtEnd;
        float alphaAtEnd;
    };
    // The frame counts are duration times 60: 0.15 s is 9 frames downstream and 0.3 s is 18
    // upstream.
    const Case cases[] = {
        {false, false, 1.0f, 9, 1.0f, 0.8f},  // 0.15 s; fades from 0 to the group's alpha
        {true, false, 1.0f, 18, 0.0f, 0.0f},  // 0.3 s; from the alpha to 0
        {true, false, 0.0f, 18, 0.0f, 0.0f},  // real time runs while the game is paused
    };
    for (const Case& c : cases) {
        Stage s;
        Stage::Parts p;
        auto& root = s.Screen("root");
        auto& popup = s.Screen("popup", &p);
        // Not 1, so that a fade with a fixed end of 1 would show. The group's alpha has to be read
        // before the intro sets it to 0, or the target would be lost.
        p.data->BackgroundCanvasGroup()->alpha = 0.8f;
        fw::ScaleAndFadeBackgroundCanvasGroupTransitionAnimator a;
        a.useScaledTime = c.useScaledTime;
        engine::Time::SetTimeScale(c.timeScale);
        int completions = 0;
        a.AnimateTransition(c.upstream ? s.Context(&popup, &root, true, &completions) : s.Context(&root, &popup, false, &completions));
        // Read before any frame, as the start scale must be applied within the call; otherwise the
        // popup would flash at full size on the way in.
        const float startScale = p.data->ContentTransform()->GetTransform().LocalScale().x;
        EXPECT_FLOAT_EQ(startScale, c.upstream ? 1.0f : 0.0f);
        // Stops two frames short (7 or 16), then runs to one frame past the end (10 or 19). That
        // pins the duration while allowing for rounding in the summed frame times.
        s.Frames(c.framesToEnd - 2);
        EXPECT_EQ(completions, 0);
        s.Frames(3);
        EXPECT_EQ(completions, 1) << c.upstream;
        EXPECT_NEAR(p.data->ContentTransform()->GetTransform().LocalScale().x, c.scaleAtEnd, 1e-4f);
        EXPECT_NEAR(p.data->BackgroundCanvasGroup()->alpha, c.alphaAtEnd, 1e-4f);
    }
    // Game time stands still with the game.
    Stage s;
    auto& root = s.Screen("root");
    auto& popup = s.Screen("popup");
    fw::ScaleAndFadeBackgroundCanvasGroupTransitionAnimator a;
    a.useScaledTime = true;
    engine::Time::SetTimeScale(0.0f);
    int completions = 0;
    a.AnimateTransition(s.Context(&root, &popup, false, &completions));
    // A full second of real time against a 0.15 s transition, so only a clock that has stopped
    // explains the missing completion.
    s.Frames(60);
    EXPECT_EQ(completions, 0);
}

TEST(ScaleAndFadeAnimator, ANamedRectIsScaledInsteadOfTheContentAndMissingPiecesAreWarned) {
    Stage s;
    Stage::Parts p;
    auto& root = s.Screen("root");
    auto& popup = s.Screen("popup", &p);
    // The panel is a child of the popup, where the animator looks it up by the name set below.
    auto& panel = s.scenes.CreateObject("panel", popup.GetTransform());
    fw::ScaleAndFadeBackgroundCanvasGroupTransitionAnimator a;
    a.contentToScalePropertyName = "panel";
    int completions = 0;
    a.AnimateTransition(s.Context(&root, &popup, false, &completions));
    // 0.2 s, past the 0.15 s of the downstream direction.
    s.Frames(12);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(p.data->ContentTransform()->GetTransform().LocalScale().x, 1.0f) << "left alone";
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

    engine::CaptureLogSink log;
    // A null context has no completion to call, so a warning is all that can come of it.
    a.AnimateTransition(nullptr);
    EXPECT_TRUE(log.Contains("Tried to animate a transition but the transitionContext is null!", engine::LogLevel::Warning));
    auto& bare = s.scenes.CreateObject("bare").AddComponent<Bare>();
    // The bare screen has neither transition data nor a child named "panel". This animator reports
    // that as a warning, where the move-and-fade one logs the same text as an error, and the
    // transition must still complete or navigation would wait on it.
    a.AnimateTransition(s.Context(&root, &bare, false, &completions));
    EXPECT_TRUE(log.Contains("Missing CanvasControllerTransitionData component for Bare", engine::LogLevel::Warning));
    s.Frames(12);
    EXPECT_EQ(completions, 2) << "completes without the fade";
}

TEST(PopupCapture, RendersTheListedScreenCamerasInDepthOrderAndBringsBackExactlyThose) {
    Stage s;
    // The upper camera is made first, so an order taken from creation instead of depth would fail
    // the check on the rendered names.
    render::Camera& upper = s.SceneCamera("depth 1", 1.0f, engine::Color{1, 0, 0, 1});
    render::Camera& lower = s.SceneCamera("depth 0", 0.0f, engine::Color{0, 0, 1, 1});
    // This camera and the next are listed too but must stay out of the still: one is switched off,
    // the other draws into a texture and not to the screen. Their negative depths would put them
    // first in the list if they were taken.
    render::Camera& off = s.SceneCamera("switched off", -1.0f, engine::Color{1, 1, 1, 1});
    off.SetEnabled(false);
    render::Camera& offscreen = s.SceneCamera("into a texture", -2.0f, engine::Color{1, 1, 1, 1});
    offscreen.SetTargetTexture(std::make_shared<render::RenderTexture>(4, 4));
    Stage::Parts popupParts;
    s.Screen("popup", &popupParts);
    s.captures.AddCamera(*popupParts.camera);  // even listed, the popup's own camera is left out
    auto& holder = s.scenes.CreateObject("beneath").AddComponent<render::Camera>();
    auto& background = holder.GetGameObject().AddComponent<fw::CanvasBackground>();
    background.Construct(s.captures);

    // The first argument divides the screen size: 40 by 60 becomes 20 by 30.
    background.Setup(2.0f, 0);
    ASSERT_NE(background.Capture(), nullptr);
    EXPECT_EQ(background.Capture()->Width(), 20);
    EXPECT_EQ(background.Capture()->Height(), 30);
    EXPECT_EQ(background.Capture()->Descriptor().depthBits, 24);
    // The camera passed in is the one to leave out and keep running, since it has to draw the
    // popup over the still.
    background.DisableBackgroundCamAndCapture(popupParts.camera, true);
    EXPECT_EQ(s.rendered, (std::vector<std::string>{"depth 0", "depth 1"}));
    EXPECT_FALSE(upper.Enabled());
    EXPECT_FALSE(lower.Enabled());
    EXPECT_TRUE(popupParts.camera->Enabled());
    EXPECT_EQ(upper.TargetTexture(), nullptr) << "drawn into the still once, then back to the screen";
    // Red over blue: both cameras fill the whole texture, so the colour left is that of the one
    // rendered last.
    EXPECT_EQ(background.Capture()->Pixels()->GetPixel(1, 1), (engine::Color{1, 0, 0, 1})) << "the upper camera last";

    // Only cameras that the capture itself switched off may come back; enabling every listed one
    // would wake a camera that was off for its own reasons.
    background.EnableBackgroundCamAndRelease();
    EXPECT_TRUE(upper.Enabled());
    EXPECT_TRUE(lower.Enabled());
    EXPECT_FALSE(off.Enabled()) << "was off before the capture";
    EXPECT_TRUE(offscreen.Enabled());
    EXPECT_EQ(background.Capture(), nullptr);

    // Without the registry only the warning.
    auto& lonely = s.scenes.CreateObject("lonely").AddComponent<fw::CanvasBackground>();
    engine::CaptureLogSink log;
    // Construct was never called here, so there is no registry to read. The call must end after
    // the warning, with the scene cameras untouched.
    lonely.DisableBackgroundCamAndCapture(nullptr, true);
    EXPECT_TRUE(log.Contains("cameraCaptureService is null", engine::LogLevel::Warning));
    EXPECT_TRUE(upper.Enabled());
}

// A popup over a captured popup: each keeps its own still, and the lower one's picture survives.
TEST(PopupCapture, APopupOverACapturedPopupLeavesTheLowerStillAlone) {
    Stage s;
    render::Camera& level = s.SceneCamera("level", 0.0f, engine::Color{0, 1, 0, 1});
    // One animator serves both popups, so what belongs to a single capture cannot be kept in the
    // animator without the second overwriting the first.
    fw::MoveAndFadeTransitionAnimator capture;
    capture.mode = fw::MoveAndFadeTransitionAnimator::Mode::CaptureBackgroundToTexture;
    capture.introBackgroundFade.enabled = capture.outroBackgroundFade.enabled = true;
    // 0.05 s is three frames, so the five run after each start are enough.
    capture.introBackgroundFade.duration = capture.outroBackgroundFade.duration = 0.05f;
    Stage::Parts first, second;
    auto& root = s.Screen("root");
    auto& popup = s.Screen("first", &first);
    auto& over = s.Screen("second", &second);
    int completions = 0;
    capture.AnimateTransition(s.Context(&root, &popup, false, &completions));
    s.Frames(5);
    ASSERT_EQ(completions, 1);
    // Null when the image's material has no such texture, which the assertions after each use turn
    // into a failure.
    auto stillOf = [](const Stage::Parts& p) {
        return p.image->Material()->Values().GetTextureHandle(render::Shader::PropertyToID("_BgTex")).value_or(nullptr);
    };
    const render::TextureHandle lower = stillOf(first);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetPixel(2, 2), (engine::Color{0, 1, 0, 1}));

    // The level changes colour while it is off; the second capture must not reach the first still.
    level.SetBackgroundColor(engine::Color{1, 0, 1, 1});
    capture.AnimateTransition(s.Context(&popup, &over, false, &completions));
    s.Frames(5);
    ASSERT_EQ(completions, 2);
    const render::TextureHandle upper = stillOf(second);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, lower) << "a texture of its own while the shared one is in use";
    EXPECT_EQ(lower->GetPixel(2, 2), (engine::Color{0, 1, 0, 1})) << "the first popup still shows the level";
    EXPECT_FALSE(level.Enabled());

    // Closing the upper popup releases only its own still. Bringing back all scene cameras here
    // would render the level for nothing behind the first popup.
    capture.AnimateTransition(s.Context(&over, &popup, true, &completions));
    s.Frames(5);
    EXPECT_FALSE(level.Enabled()) << "the first popup still covers it";
    EXPECT_EQ(lower->GetPixel(2, 2), (engine::Color{0, 1, 0, 1}));
    capture.AnimateTransition(s.Context(&popup, &root, true, &completions));
    // No frame is run first: the last release brings the level back within the call.
    EXPECT_TRUE(level.Enabled());
}

// A root screen clearing its popups dismisses them without animation: no outro runs, yet the
// still is released and the scene cameras come back.
TEST(PopupCapture, AnUnanimatedDismissalReleasesTheStill) {
    Stage s;
    render::Camera& level = s.SceneCamera("level", 0.0f, engine::Color{0, 1, 0, 1});
    auto capture = std::make_shared<fw::MoveAndFadeTransitionAnimator>();
    capture->mode = fw::MoveAndFadeTransitionAnimator::Mode::CaptureBackgroundToTexture;
    capture->introBackgroundFade.enabled = true;
    capture->introBackgroundFade.duration = 0.05f;
    Animated* shown = nullptr;
    // The root arrives through the callback, so shown stays null until that has run; the frames
    // below give it time.
    s.navigator.PresentAsRoot<Animated>({}, [&shown](Animated* r) { shown = r; }, false);
    s.Frames(2);
    ASSERT_NE(shown, nullptr);
    Animated& root = *shown;
    auto* popup = s.navigator.Present<Animated>(root, {}, capture, true);
    ASSERT_NE(popup, nullptr);
    // Six frames cover the three-frame fade, so the capture that follows the fade has been taken.
    s.Frames(6);
    ASSERT_FALSE(popup->IsTransitioning());
    EXPECT_FALSE(level.Enabled());
    // The root is the screen beneath the popup, so the component holding the still sits on the
    // root's camera.
    auto* background = root.Camera()->GetGameObject().GetComponent<fw::CanvasBackground>();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->Holding());

    // A popup over the popup covers it (it disappears) but does not end its still.
    auto* over = s.navigator.Present<Animated>(*popup, {}, nullptr, false);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(level.Enabled());
    EXPECT_TRUE(background->Holding());

    // Takes down both popups. Checks follow without a frame, so the release cannot depend on a
    // tween or a later update.
    root.DismissAllPresented(false);
    EXPECT_TRUE(level.Enabled());
    EXPECT_FALSE(background->Holding());
    // Releasing lets go of the shared texture without destroying it, so that later captures can
    // reuse it.
    EXPECT_EQ(fw::CanvasBackground::SharedCapture() != nullptr, true);
    // The shared texture is free again: the next capture uses it.
    background->Setup(1.0f, 0);
    // The same texture is handed out again because nobody holds it. While it was in use, as in the
    // stacked popups above, a capture got one of its own.
    EXPECT_EQ(background->Capture(), fw::CanvasBackground::SharedCapture());
    // The shared texture is static and outlives this Stage, so it is given back here; a test that
    // ran later would otherwise find it in use.
    background->EnableBackgroundCamAndRelease();
}

}  // namespace
