/*
 * Exercises small UI widgets on a real scene and frame loop, calling their public methods and
 * checking labels, sprites, transforms and callbacks straight afterwards. The tests build their
 * objects through a shared scene helper, with further helpers on top of it for the selector and
 * the carousel. Frames are run by hand, and the timer test moves a fake clock along with them.
 * Several tests keep an object inactive until its component is configured, because the result is
 * read right after activation. Device facts are shared beyond one scene, so the safe-area test
 * sets them before building its scenes and resets them at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/text/Duration.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/framework/DisplayWidgets.hpp"
#include "ui/framework/ObjectCarousel3D.hpp"
#include "ui/framework/TimerController.hpp"
#include "ui/framework/ToggleButton.hpp"
#include "ui/framework/ValueSelector.hpp"

namespace {

using namespace qb::ui::framework;
using engine::Vector2;

struct Scene {
    Scene() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        // One frame runs after the load, so the loop has had a turn to process it before a test
        // creates its first object.
        loop.RunFrame();
    }
    // Gives each object a RectTransform, which the widgets are laid out with. Tests that want a
    // plain object, such as the carousel or the camera, call CreateObject directly.
    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        auto& o = parent == nullptr ? scenes.CreateObject(name) : scenes.CreateObject(name, parent->GetTransform());
        o.AddComponent<ui::RectTransform>();
        return o;
    }
    engine::FrameLoop loop;
    // Built from loop, so loop has to stay declared above it: members are constructed in
    // declaration order and destroyed in reverse.
    engine::SceneManager scenes{loop};
};

// A string selector wired to two buttons and a label. The pointers refer to components living in
// the scene passed in, so a Picker must be declared after its Scene and not be used once that is
// gone.
struct Picker {
    explicit Picker(Scene& s) {
        auto& root = s.Make("picker");
        // The root stays inactive until buttons and label are set, so the selector becomes active
        // with its links already in place.
        root.SetActive(false);
        next = &s.Make("next", &root).AddComponent<ui::Button>();
        previous = &s.Make("previous", &root).AddComponent<ui::Button>();
        label = &s.Make("label", &root).AddComponent<ui::RichTextLabel>();
        picker = &root.AddComponent<StringValueSelector>();
        picker->SetButtons(next, previous);
        picker->SetLabel(label);
        root.SetActive(true);
    }
    ui::Button* next;
    ui::Button* previous;
    ui::RichTextLabel* label;
    StringValueSelector* picker;
};

TEST(ValueSelector, StepsWrapAroundAtBothEndsForAnyIncrement) {
    struct Case {
        int from, increment, to;
    };
    // Three items; -7 from 0 would be -1 with a single raise by the count.
    const Case cases[] = {{2, 1, 0}, {0, -1, 2}, {1, 1, 2}, {0, 3, 0}, {0, -7, 2}, {2, -7, 1}, {1, 8, 0}, {0, -3, 0}};
    // The expected index is the sum brought into 0..2. From 2 with -7 the sum is -5, and adding 3
    // twice gives 1; from 1 with 8 the sum is 9, which leaves 0. A fresh picker per case keeps one
    // selection from influencing the next.
    for (const Case& c : cases) {
        Scene scene;
        Picker p(scene);
        p.picker->FillCollection({"a", "b", "c"});
        p.picker->Select(c.from);
        const std::string item = p.picker->SelectNextItem(c.increment);
        EXPECT_EQ(p.picker->SelectedIndex(), c.to) << c.from << " + " << c.increment;
        // Index 0 maps to "a", 1 to "b" and 2 to "c", so the returned item is checked
        // independently of the reported index.
        EXPECT_EQ(item, std::string(1, static_cast<char>('a' + c.to)));
        EXPECT_EQ(p.label->Text(), item);
    }
}

TEST(ValueSelector, ButtonsStepEmptyListsDoNothingAndOutOfRangeIsAnArgumentError) {
    Scene scene;
    Picker p(scene);
    p.picker->FillCollection({});
    p.next->Click();
    p.previous->Click();
    EXPECT_EQ(p.picker->SelectedIndex(), 0);
    EXPECT_EQ(p.label->Text(), "");
    EXPECT_EQ(p.picker->SelectNextItem(1), "");
    // Filling the list selects and shows the first item without a call to Select. Stepping back
    // from "x" then wraps to "z", and two steps forward pass "x" again and end on "y", index 1.
    p.picker->FillCollection({"x", "y", "z"});
    EXPECT_EQ(p.label->Text(), "x");
    p.previous->Click();
    EXPECT_EQ(p.label->Text(), "z");
    p.next->Click();
    p.next->Click();
    EXPECT_EQ(p.label->Text(), "y");
    // Caught by hand because the message matters as well as the type. With three items, 3 is the
    // first index past the end.
    try {
        p.picker->Select(3);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "index");
    }
    EXPECT_THROW(p.picker->Select(-1), std::out_of_range);
    EXPECT_EQ(p.picker->SelectedIndex(), 1) << "a refused select keeps the selection";
}

TEST(ToggleButton, AClickIsAClickFirstFlipsOnlyWhenInteractableAndTheSetterRaisesNothing) {
    Scene scene;
    auto& o = scene.Make("switch");
    auto& image = o.AddComponent<ui::Image>();
    auto on = std::make_shared<render::Texture2D>(1, 1);
    auto off = std::make_shared<render::Texture2D>(1, 1);
    auto& button = o.AddComponent<ToggleButton>();
    button.background = {engine::ObjectRef<ui::Image>(&image), on, off};
    std::vector<std::string> events;
    // Both listeners write to the same vector, so its order shows that the click is raised before
    // the toggle. The second one reads IsToggled during the event and so proves that the state has
    // already flipped by then.
    button.onClick.AddListener([&] { events.push_back("click"); });
    button.OnToggled.AddListener([&] { events.push_back(button.IsToggled() ? "on" : "off"); });
    button.Click();
    EXPECT_EQ(events, (std::vector<std::string>{"click", "on"}));
    EXPECT_EQ(image.Sprite(), on);
    events.clear();
    // The setter is silent but still swaps the sprite, so code that restores a state does not
    // trigger the toggle listeners.
    button.SetIsToggled(false);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(image.Sprite(), off);
    button.interactable = false;
    button.Click();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(button.IsToggled());
    button.background.offSprite = nullptr;  // an incomplete group is left alone
    // The on sprite is still set, yet the image keeps the off sprite: one missing member of the
    // group is enough to skip the swap, while the toggled state itself is not checked here.
    button.SetIsToggled(true);
    EXPECT_EQ(image.Sprite(), off);
}

// A clock that stands still until a test writes to now. Running a frame does not move it, so the
// timer test has to advance both, clock first.
class FakeClock final : public kq::lib::timeprovider::IServerClock {
public:
    kq::lib::timeprovider::UtcTime now{std::chrono::milliseconds(1'700'000'000'000)};
    kq::lib::timeprovider::UtcTime ServerTimeUtc() const override { return now; }
};

TEST(TimerController, StepsAtOnceThenEverySecondShowsZeroOnceAndFinishesASecondLater) {
    Scene scene;
    FakeClock clock;
    auto& o = scene.Make("timer");
    auto& label = scene.Make("label", &o).AddComponent<ui::RichTextLabel>();
    auto& view = o.AddComponent<TimerView>();
    view.SetLabel(&label);
    auto& timer = o.AddComponent<TimerController>();
    timer.SetView(&view);
    timer.Construct(clock);
    int finished = 0;
    timer.Setup(clock.now + std::chrono::seconds(2), TimerController::TimerCountDownDirection::FutureCountDown, [&] { ++finished; });
    // Read before any frame has run, so the first entry proves that Setup itself performs the
    // first step.
    std::vector<std::string> shown{label.Text()};
    // Starting from 2 seconds, the passes show 1, then 0, then run the callback; the fourth is
    // spare and would expose a second call. Only changed texts are recorded, so a label altered on
    // finishing would add an unwanted entry.
    for (int i = 0; i < 4; ++i) {
        clock.now += std::chrono::seconds(1);
        scene.loop.RunFrame(1.0);
        if (shown.back() != label.Text()) shown.push_back(label.Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{kq::lib::Duration::Format(2, true), kq::lib::Duration::Format(1, true),
                                               kq::lib::Duration::Format(0, true)}));
    EXPECT_EQ(finished, 1) << "once, the second after zero was shown";
    EXPECT_FALSE(timer.IsRunning());

    // Set up twice in a row: only the second date shows and only its callback runs.
    int first = 0, second = 0;
    timer.Setup(clock.now + std::chrono::seconds(100), TimerController::TimerCountDownDirection::FutureCountDown, [&] { ++first; });
    timer.Setup(clock.now + std::chrono::seconds(5), TimerController::TimerCountDownDirection::FutureCountDown, [&] { ++second; });
    EXPECT_EQ(label.Text(), kq::lib::Duration::Format(5, true));
    // Five passes bring the second date to zero, the sixth finishes it and the seventh checks that
    // it does not finish again.
    for (int i = 0; i < 7; ++i) {
        clock.now += std::chrono::seconds(1);
        scene.loop.RunFrame(1.0);
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A date already passed: the callback runs at the first step and nothing is shown.
    label.SetText("");
    int passed = 0;
    // No frame is run after this call, so the count of 1 shows that the callback fires inside
    // Setup.
    timer.Setup(clock.now - std::chrono::seconds(1), TimerController::TimerCountDownDirection::FutureCountDown, [&] { ++passed; });
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(label.Text(), "");
}

// A carousel with its content root and a factory that makes empty objects named after their
// template. The callbacks capture this, so an instance must stay where it was constructed and not
// be copied or moved.
struct CarouselScene : Scene {
    CarouselScene() {
        auto& o = scenes.CreateObject("carousel");
        o.SetLayer(7);
        auto& root = scenes.CreateObject("root", o.GetTransform());
        carousel = &o.AddComponent<ObjectCarousel3D>();
        carousel->radius = 2;
        carousel->SetContentRoot(&root.GetTransform());
        carousel->Construct([this](const engine::Template& t, engine::Transform& parent) -> engine::GameObject& {
            return scenes.CreateObject(t.Name(), parent);
        });
        carousel->OnSelectedChanged.AddListener([this] { ++changes; });
        // The local reference hides the member of the same name, hence the explicit this.
        this->root = &root;
    }
    void Populate(int n) {
        items.clear();
        for (int i = 0; i < n; ++i) items.push_back(*engine::Template::Parse("{}", "T" + std::to_string(i)));
        std::vector<const engine::Template*> pointers;
        // The addresses are taken in a second loop, once items has stopped growing, because
        // push_back may reallocate and leave earlier pointers dangling.
        for (const auto& t : items) pointers.push_back(&t);
        carousel->Populate(pointers);
    }
    std::vector<engine::Template> items;
    ObjectCarousel3D* carousel;
    engine::GameObject* root;
    int changes = 0;
};

TEST(ObjectCarousel3D, ItemsStandAtEqualRealAnglesAndSevenLeftTurnsComeBackToTheStart) {
    struct Case {
        int items;
        float angle;
    };
    for (const Case c : {Case{3, 120.0f}, Case{4, 90.0f}, Case{7, 360.0f / 7.0f}}) {
        CarouselScene scene;
        scene.Populate(c.items);
        EXPECT_FLOAT_EQ(scene.carousel->AnglePerItem(), c.angle);
        ASSERT_EQ(scene.root->Children().size(), static_cast<std::size_t>(c.items));
        // The root sits one radius back, so item 0, at +2 inside the root, ends up at the
        // carousel's own origin.
        EXPECT_FLOAT_EQ(scene.root->GetTransform().LocalPosition().z, -2.0f);
        for (int i = 0; i < c.items; ++i) {
            const engine::GameObject& item = *scene.root->Children()[static_cast<std::size_t>(i)];
            // Item i stands at i times the step, measured from the z axis. With four items, item 1
            // is at 90 degrees, so x is 2 and z is 0.
            const float a = static_cast<float>(i) * c.angle * 3.14159265f / 180.0f;
            EXPECT_NEAR(item.GetTransform().LocalPosition().x, std::sin(a) * 2.0f, 1e-4f);
            EXPECT_NEAR(item.GetTransform().LocalPosition().z, std::cos(a) * 2.0f, 1e-4f);
            // The factory names objects just "T0", "T1" and so on and sets no layer, so the longer
            // name has to be applied by the carousel after creation.
            EXPECT_EQ(item.Name(), "Item_" + std::to_string(i) + "_Prefab_T" + std::to_string(i));
            EXPECT_EQ(item.Layer(), 7);
        }
    }
    CarouselScene seven;
    seven.Populate(7);
    for (int i = 0; i < 7; ++i) seven.carousel->RotateLeft();
    EXPECT_EQ(seven.carousel->SelectedIndex(), 0);
    // The yaw accumulates instead of wrapping with the index: seven steps of -360/7 add up to
    // -360.
    EXPECT_NEAR(seven.carousel->Yaw(), -360.0f, 1e-3f);
    const engine::Quaternion q = seven.root->GetTransform().LocalRotation();
    // A quaternion and its negative are the same rotation, and a full turn gives w = cos(180
    // degrees) = -1, so the sign is dropped.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f) << "back at the start after a lap";
    const engine::Quaternion item = seven.root->Children()[0]->GetTransform().LocalRotation();
    EXPECT_NEAR(std::fabs(item.w), 1.0f, 1e-5f);
}

TEST(ObjectCarousel3D, TurnsWrapTheIndexRaiseAtOnceAndNeedTwoItems) {
    CarouselScene one;
    one.Populate(1);
    one.carousel->RotateLeft();
    one.carousel->RotateRight();
    EXPECT_EQ(one.changes, 0);
    EXPECT_FLOAT_EQ(one.carousel->Yaw(), 0.0f);
    CarouselScene four;
    four.Populate(4);
    four.carousel->RotateRight();
    EXPECT_EQ(four.carousel->SelectedIndex(), 3);
    EXPECT_FLOAT_EQ(four.carousel->Yaw(), 90.0f);
    four.carousel->RotateLeft();
    EXPECT_EQ(four.carousel->SelectedIndex(), 0);
    EXPECT_FLOAT_EQ(four.carousel->Yaw(), 0.0f);
    // One raise per turn. Populate adds none, otherwise the count would be above 2.
    EXPECT_EQ(four.changes, 2);
}

TEST(SliderFadeIn, TheFillFadesInWithTheValue) {
    SliderFadeIn fade;
    struct Case {
        float value, alpha;
    };
    // At 0.05 and below the fill is fully transparent, at 0.075 it is half visible, and from 0.15
    // on the tested alphas stay at 1. AlphaFor needs no slider or fill, so a bare instance is
    // enough.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.05f, 0.0f}, Case{0.075f, 0.5f}, Case{0.15f, 1.0f}, Case{0.2f, 1.0f}}) {
        EXPECT_NEAR(fade.AlphaFor(c.value), c.alpha, 1e-5f) << c.value;
    }
    Scene scene;
    auto& o = scene.Make("slider");
    o.SetActive(false);
    auto& slider = o.AddComponent<ui::Slider>();
    auto& fill = scene.Make("fill", &o).AddComponent<ui::Image>();
    auto& f = o.AddComponent<SliderFadeIn>();
    f.SetTargets(&slider, &fill);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(fill.Color().a, 0.0f);
    slider.SetValue(0.075f);
    EXPECT_NEAR(fill.Color().a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(fill.Color().r, 1.0f) << "the colour is kept";
}

TEST(SafeAreaUiAdjust, InsetsInReferenceUnitsMoveOrResizeInBothModes) {
    struct Case {
        SafeAreaMode mode;
        SafeAreaSide side;
        Vector2 anchored, offsetMin, offsetMax;
    };
    // Screen 1000 x 2000 with insets left 50, bottom 100, right 0, top 200; reference 500 x 1000:
    // left 25, bottom 50, top 100 in reference units; amount 1.
    const Case cases[] = {
        {SafeAreaMode::Move, SafeAreaSide::Left, {25, 0}, {-25, -25}, {75, 25}},
        {SafeAreaMode::Move, SafeAreaSide::Top, {0, -100}, {-50, -125}, {50, -75}},
        {SafeAreaMode::Move, SafeAreaSide::Bottom, {0, 50}, {-50, 25}, {50, 75}},
        {SafeAreaMode::Move, SafeAreaSide::Right, {0, 0}, {-50, -25}, {50, 25}},
        {SafeAreaMode::Move, SafeAreaSide::None, {0, 0}, {-50, -25}, {50, 25}},
        {SafeAreaMode::ResizeStretched, SafeAreaSide::Left, {12.5f, 0}, {-25, -25}, {50, 25}},
        {SafeAreaMode::ResizeStretched, SafeAreaSide::Top, {0, -50}, {-50, -25}, {50, -75}},
        {SafeAreaMode::ResizeStretched, SafeAreaSide::Bottom, {0, 25}, {-50, 25}, {50, 25}},
    };
    // Move shifts both offsets: left 25 turns x from -50..50 into -25..75. ResizeStretched shifts
    // one edge, so the centre travels half as far: top 100 lowers the upper edge from 25 to -75,
    // and the middle of -25 and -75 is -50.
    for (const Case& c : cases) {
        engine::DeviceFacts facts;
        facts.ScreenWidth = 1000;
        facts.ScreenHeight = 2000;
        facts.SafeInsetLeft = 50;
        facts.SafeInsetBottom = 100;
        facts.SafeInsetTop = 200;
        engine::Device::SetFacts(facts);
        Scene scene;
        auto& canvas = scene.Make("canvas");
        auto& scaler = canvas.AddComponent<ui::CanvasScaler>();
        scaler.referenceResolution = {500, 1000};
        auto& o = scene.Make("panel", &canvas);
        // Mode and side have to be set before activation, since the adjusted rect is read right
        // after it with no frame in between.
        o.SetActive(false);
        auto* rect = o.GetComponent<ui::RectTransform>();
        rect->SetOffsetMin({-50, -25});
        rect->SetOffsetMax({50, 25});
        auto& adjust = o.AddComponent<SafeAreaUiAdjust>();
        adjust.mode = c.mode;
        adjust.side = c.side;
        o.SetActive(true);
        EXPECT_EQ(rect->AnchoredPosition(), c.anchored) << static_cast<int>(c.mode) << "/" << static_cast<int>(c.side);
        EXPECT_EQ(rect->OffsetMin(), c.offsetMin);
        EXPECT_EQ(rect->OffsetMax(), c.offsetMax);
    }
    // No unsafe borders: nothing moves.
    engine::Device::SetFacts({});
    Scene scene;
    auto& canvas = scene.Make("canvas");
    canvas.AddComponent<ui::CanvasScaler>().referenceResolution = {1080, 1920};
    auto& o = scene.Make("panel", &canvas);
    o.SetActive(false);
    o.AddComponent<SafeAreaUiAdjust>().side = SafeAreaSide::Top;
    o.SetActive(true);
    EXPECT_EQ(o.GetComponent<ui::RectTransform>()->AnchoredPosition(), (Vector2{0, 0}));
    // Keeps the facts set here from reaching tests that run later in the same process.
    engine::Device::ResetFacts();
}

TEST(RectTransformVisibilityChecker, ReportsTheFirstStateThenOnlyChanges) {
    Scene scene;
    auto& camObject = scene.scenes.CreateObject("camera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<render::Camera>();
    camera.SetPixelSize(100, 100);
    // Orthographic size is half the view height, and the square target makes the width equal, so
    // the view spans -5 to 5 around the origin.
    camera.SetOrthographicSize(5);
    auto& o = scene.Make("rect");
    o.GetComponent<ui::RectTransform>()->SetSizeDelta({1, 1});
    auto& checker = o.AddComponent<RectTransformVisibilityChecker>();
    std::vector<bool> seen;
    checker.onVisibilityChanged.AddListener([&](bool v) { seen.push_back(v); });
    checker.Check();
    EXPECT_TRUE(seen.empty()) << "no camera, no check";
    checker.SetCamera(&camera);
    checker.Check();
    checker.Check();
    o.GetTransform().SetPosition({20, 0, 0});
    checker.Check();
    checker.Check();
    // The rect is 1 wide, so here it spans 4.8 to 5.8 and its left edge is still within the view.
    // At x = 20 it was wholly outside.
    o.GetTransform().SetPosition({5.3f, 0, 0});  // one corner inside
    checker.Check();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(ValueSaturation, WithoutAMaterialItLogsAndDrivesNothingWithOneItColoursItsGraphics) {
    Scene scene;
    engine::CaptureLogSink log;
    auto& o = scene.Make("effect");
    auto& image = scene.Make("star", &o).AddComponent<ui::Image>();
    image.SetColor({1, 1, 1, 0.5f});
    auto& raw = scene.Make("raw", &o).AddComponent<ui::RawImage>();
    auto& flasher = o.AddComponent<ValueSaturation>();
    flasher.Setup();
    EXPECT_TRUE(log.Contains("Material reference missing", engine::LogLevel::Error));
    EXPECT_TRUE(flasher.Targets().empty());
    flasher.imageMaterial = std::make_shared<render::Material>(render::ProgramId::UiSaturation);
    flasher.Setup();
    // Both graphics become targets even though one of them receives no material.
    EXPECT_EQ(flasher.Targets().size(), 2u);
    EXPECT_EQ(image.Material(), flasher.imageMaterial);
    EXPECT_EQ(raw.Material(), nullptr) << "no raw-image material: it keeps its own";
    flasher.saturation = 0.25f;
    flasher.value = 1.0f;
    flasher.white = 0.75f;
    flasher.Apply();
    // Red carries saturation and blue carries white, while a value of 1 arrives in green as 0.5.
    // Alpha stays at the image's own 0.5.
    EXPECT_EQ(image.Color(), (engine::Color{0.25f, 0.5f, 0.75f, 0.5f}));
}

}  // namespace
