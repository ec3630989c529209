/*
 * Exercises small helpers around the engine: layers, transforms and rectangles, scrolling, prefab
 * spawning, camera visibility, toggles, component search and connectivity. Most tests build real
 * objects in a scene loaded by a common fixture, call one helper and compare the outcome with
 * numbers worked out from the geometry. Derived fixtures add a scroll view or the template
 * machinery and must run the base set-up first, since it loads the scene they create objects in.
 * Layer names, cached layer indices and device facts are shared by the process, so tests that
 * change them rely on a reset.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/engine/DeviceUtils.hpp"
#include "foundation/engine/EngineComponents.hpp"
#include "foundation/engine/EngineExtensions.hpp"
#include "foundation/engine/EngineLayer.hpp"
#include "foundation/engine/Extension.hpp"
#include "foundation/engine/IEntryStateTriggerReceiver.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "foundation/engine/PrefabImporter.hpp"
#include "foundation/engine/SetCameraTransparencySorting.hpp"
#include "foundation/engine/TransformExtensions.hpp"
#include "foundation/extensionmethods/Extensions.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiComponents.hpp"

namespace {

using kq::lib::extensionmethods::EngineExtensions;
using kq::lib::utils::LayerUtils;
using Layers = LayerUtils::Layers;
using engine::Vector2;
using engine::Vector3;

// Gives each test a loaded scene and a fresh layer table. Names and cached indices are cleared
// both before and after, so neither an earlier test nor a later one is affected.
class EngineHelpers : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};

    void SetUp() override {
        engine::LayerMask::ResetNames();
        // The cache has to go together with the names, because an index resolved against the old
        // table would otherwise still be returned.
        LayerUtils::ClearCache();
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        // The load request is followed by one frame before a test creates objects.
        loop.RunFrame();
    }
    void TearDown() override {
        engine::LayerMask::ResetNames();
        LayerUtils::ClearCache();
    }
    // Adds a rectangle described by offsets from its anchors. With the default anchors in the
    // parent's centre, offsets (-50, -50) and (50, 50) give a square of 100 around that centre.
    // The object owns the component; the reference is valid as long as it is.
    ui::RectTransform& Rect(engine::GameObject& o, Vector2 offsetMin, Vector2 offsetMax,
                            Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
        auto& r = o.AddComponent<ui::RectTransform>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetOffsetMin(offsetMin);
        r.SetOffsetMax(offsetMax);
        return r;
    }
};

TEST_F(EngineHelpers, LayersResolveByNameInTheEngineTable) {
    // Must come before the first lookup, since a name that is not found is remembered as -1.
    LayerUtils::RegisterProjectLayers();
    struct Case {
        Layers layer;
        int engineIndex;
    };
    // Checks both directions: enum value to index, and index back to the enum value's name.
    for (const Case c : {Case{Layers::Default, 0}, Case{Layers::Borders, 8}, Case{Layers::BubbleInRack, 10},
                         Case{Layers::BubbleShooterOverlay, 15}}) {
        EXPECT_EQ(LayerUtils::IndexOf(c.layer), c.engineIndex) << engine::EnumNames<Layers>::Name(c.layer);
        EXPECT_EQ(engine::LayerMask::LayerToName(c.engineIndex), engine::EnumNames<Layers>::Name(c.layer));
    }
}

TEST_F(EngineHelpers, AnUnknownLayerNameStaysMinusOneWithoutANewLookup) {
    // This failed lookup is what puts -1 into the cache.
    EXPECT_EQ(LayerUtils::IndexOf(Layers::TopRow), -1);
    engine::LayerMask::SetLayerName(20, "TopRow");  // the name appears later
    EXPECT_EQ(LayerUtils::IndexOf(Layers::TopRow), -1) << "the first answer is kept";
    EXPECT_EQ(LayerUtils::IndexOf(Layers::Default), 0);
    // Only clearing the cache lets the name added above be seen.
    LayerUtils::ClearCache();
    EXPECT_EQ(LayerUtils::IndexOf(Layers::TopRow), 20);
}

TEST_F(EngineHelpers, ChangeLayerReachesChildrenOnly_SetLayerRecursivelyEveryDescendant) {
    LayerUtils::RegisterProjectLayers();
    // Three levels, because two could not tell "children" from "every descendant".
    auto& root = scenes.CreateObject("root");
    auto& child = scenes.CreateObject("child", root.GetTransform());
    auto& grandchild = scenes.CreateObject("grandchild", child.GetTransform());

    // Characters resolves to index 14; with false the children keep their layer 0.
    EngineExtensions::ChangeLayer(root, Layers::Characters, false);
    EXPECT_EQ((std::vector{root.Layer(), child.Layer(), grandchild.Layer()}), (std::vector{14, 0, 0}));
    // This overload takes a plain index. True reaches one level down, so the grandchild stays on
    // 0.
    EngineExtensions::ChangeLayer(root, 3, true);
    EXPECT_EQ((std::vector{root.Layer(), child.Layer(), grandchild.Layer()}), (std::vector{3, 3, 0}));
    LayerUtils::SetLayerRecursively(root, 9);
    EXPECT_EQ((std::vector{root.Layer(), child.Layer(), grandchild.Layer()}), (std::vector{9, 9, 9}));
    LayerUtils::SetLayer(grandchild, 1);
    EXPECT_EQ(grandchild.Layer(), 1);
}

TEST_F(EngineHelpers, TransformAndRectangleHelpers) {
    auto& o = scenes.CreateObject("o");
    // Position, rotation and scale are all moved off their defaults first, so a reset that skipped
    // one of them would show.
    o.GetTransform().SetLocalPosition({1, 2, 3});
    o.GetTransform().SetLocalRotation(engine::Quaternion::AngleAxisZ(30));
    o.GetTransform().SetLocalScale({2, 2, 2});
    EngineExtensions::ResetTransform(o.GetTransform());
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_EQ(o.GetTransform().LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector3::One());

    // The parent is 200 by 100 around the origin, where the reset above has put it.
    auto& parentRect = Rect(o, {-100, -50}, {100, 50});
    auto& child = scenes.CreateObject("child", o.GetTransform());
    auto& childRect = Rect(child, {10, 10}, {30, 20});
    // The child spans 10 to 30 across and 10 to 20 up, so its centre is (20, 15).
    const Vector3 center = EngineExtensions::GetRectCenterWorldPosition(childRect);
    EXPECT_NEAR(center.x, 20, 1e-4f);
    EXPECT_NEAR(center.y, 15, 1e-4f);
    // Filling the parent discards the child's own 20 by 10 size.
    EngineExtensions::Maximize(childRect);
    EXPECT_EQ(childRect.GetRect().Size(), parentRect.GetRect().Size());

    // No rectangle gives default bounds, not a failure.
    const engine::Bounds none = EngineExtensions::TransformBoundsTo(nullptr, o.GetTransform());
    EXPECT_EQ(none, engine::Bounds{});
    // The child now measures 200 by 100 in its own space; halving its scale makes that 100 by 50
    // as seen from the parent.
    child.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    const engine::Bounds inParent = EngineExtensions::TransformBoundsTo(&childRect, o.GetTransform());
    EXPECT_NEAR(inParent.Size().x, 100, 1e-3f);
    EXPECT_NEAR(inParent.Size().y, 50, 1e-3f);
}

class ScrollHelpers : public EngineHelpers {
protected:
    // A 100-high viewport over 500-high content anchored at its top, ten 50-high rows.
    ui::ScrollRect* scroll = nullptr;
    // Pointers into the scene's objects, which own the rows; index 0 is the top row.
    std::vector<ui::RectTransform*> rows;
    void SetUp() override {
        EngineHelpers::SetUp();
        auto& view = scenes.CreateObject("view");
        Rect(view, {-50, -50}, {50, 50});
        scroll = &view.AddComponent<ui::ScrollRect>();
        auto& content = scenes.CreateObject("content", view.GetTransform());
        // Anchored to the parent's top edge over its full width, so heights are measured downwards
        // as negative offsets and the width follows the viewport.
        auto& contentRect = Rect(content, {0, -500}, {0, 0}, {0, 1}, {1, 1});
        scroll->SetContent(&contentRect);
        for (int i = 0; i < 10; ++i) {
            auto& row = scenes.CreateObject("row", content.GetTransform());
            // Row i spans -50 * (i + 1) to -50 * i; row 2 lies between -150 and -100, with its
            // centre 125 below the top.
            rows.push_back(&Rect(row, {0, -50.0f * (i + 1)}, {0, -50.0f * i}, {0, 1}, {1, 1}));
        }
    }
};

TEST_F(ScrollHelpers, ScrollToCenter) {
    // Axis 1 is vertical. Of 500 units 100 are visible and 400 hidden, so a distance of 200 is 200
    // / 400 = 0.5.
    EXPECT_NEAR(EngineExtensions::NormalizeScrollDistance(*scroll, 1, 200), 0.5f, 1e-5f);
    // Position 1 is the top and 0 the bottom; 0.5 shows the stretch from 200 to 300 below the top.
    scroll->SetVerticalNormalizedPosition(0.5f);  // rows 4 and 5 share the viewport
    struct Case {
        const char* what;
        int row;
        float expected;
    };
    // Centring row 2 puts 125 at the viewport's middle, 50, which means scrolling 75 of 400. Row 0
    // would need -25 and row 9 would need 425, so both are clamped to the ends.
    const Case cases[] = {
        {"a row centred already", -1, 0.5f},
        {"the first row: the top", 0, 1.0f},
        {"the last row: the bottom", 9, 0.0f},
        {"the third row, centre 125 below the top", 2, 1.0f - 75.0f / 400.0f},
    };
    // Row -1 in the table stands for this extra rectangle. Its centre is 250 below the top,
    // exactly the middle of what is shown.
    auto& centred = scenes.CreateObject("centred", *rows[0]->GetTransform().Parent());
    auto& centredRect = Rect(centred, {0, -275}, {0, -225}, {0, 1}, {1, 1});  // the content's middle
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ui::RectTransform& target = c.row < 0 ? centredRect : *rows[static_cast<size_t>(c.row)];
        EXPECT_NEAR(EngineExtensions::VerticalScrollToCenterNormalizedPosition(*scroll, target), c.expected, 1e-4f);
    }
    // Nothing hidden horizontally: no distance, the position stays.
    EXPECT_EQ(EngineExtensions::NormalizeScrollDistance(*scroll, 0, 30), 0.0f);
}

TEST_F(EngineHelpers, WaitForResizeCompletion) {
    auto& o = scenes.CreateObject("o");
    auto& rect = Rect(o, {0, 0}, {10, 10});
    auto& host = o.AddComponent<ui::Button>();  // any component hosts the routine
    struct Case {
        const char* what;
        std::vector<int> widthsByFrame;  // width set before each frame
        int expectedFrames;
    };
    // The wait ends on the first frame without a change after one was seen. With widths 10, 20 the
    // change comes on frame 2 and the end on frame 3; with 15, 20, 25, 25 the fourth frame is the
    // first quiet one. With no change it gives up after 5 frames and one check.
    const Case cases[] = {
        {"never changes: maxFrames and one check", {}, 6},
        {"changes once, at the second frame", {10, 20}, 3},
        {"grows over three frames", {15, 20, 25, 25}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to width 10 before the routine starts, so that the previous case's width is not
        // taken as the starting size.
        rect.SetOffsetMax({10, 10});
        const auto handle = host.StartRoutine(EngineExtensions::WaitForResizeCompletion(rect, 5));
        int frames = 0;
        // The cap of 20 makes a routine that does not end fail the comparison instead of hanging
        // the test.
        while (handle.IsRunning() && frames < 20) {
            // Past the end of the list the width stays as it was last set.
            if (static_cast<size_t>(frames) < c.widthsByFrame.size()) {
                rect.SetOffsetMax({static_cast<float>(c.widthsByFrame[static_cast<size_t>(frames)]), 10});
            }
            loop.RunFrame();
            ++frames;
        }
        EXPECT_EQ(frames, c.expectedFrames);
    }
}

// A character view stand-in that records the entry trigger it was given.
struct ViewProbe : engine::Component, kq::lib::utils::IEntryStateTriggerReceiver {
    int trigger = 0;
    void SetEntryStateTrigger(int parameter) override { trigger = parameter; }
};

// Adapts the engine's instantiator to the factory interface that the importer asks for. It holds a
// plain pointer, so the instantiator must outlive it.
class TemplateFactory final : public kq::lib::utils::ITemplateFactory {
public:
    explicit TemplateFactory(engine::TemplateInstantiator& instantiator) : instantiator_(&instantiator) {}
    engine::GameObject& Instantiate(const engine::Template& prefab, Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parent) override {
        return instantiator_->Instantiate(prefab, position, rotation, parent);
    }

private:
    engine::TemplateInstantiator* instantiator_;
};

class PrefabImporting : public EngineHelpers {
protected:
    // Each of these three members refers to the one before, so their order must stay as it is.
    engine::ComponentRegistry registry;
    engine::TemplateInstantiator instantiator{scenes, registry};
    TemplateFactory factory{instantiator};
    std::shared_ptr<const engine::Template> character;

    void SetUp() override {
        EngineHelpers::SetUp();
        // The class names used in template text have to be registered before a template with them
        // is instantiated.
        kq::lib::utils::RegisterEngineComponents(registry);
        render::RegisterComponents(registry);
        registry.Register<ViewProbe>("KQ.Test.ViewProbe");
        // Supplies the factory to importers that come out of templates; the cast passes over other
        // components. Importers added by hand get theirs in Importer() below.
        instantiator.SetInjector([this](engine::Component& c) {
            if (auto* importer = dynamic_cast<kq::lib::utils::PrefabImporter*>(&c)) importer->Inject(factory);
        });
        // The template's scale of 3 is deliberate, so that a spawned copy with scale 1 proves a
        // reset.
        character = std::make_shared<engine::Template>(*engine::Template::Parse(
            R"({"name": "Character", "transform": {"scale": {"x": 3, "y": 3, "z": 3}},
                "components": [{"class": "KQ.Test.ViewProbe"}]})",
            "Character"));
    }
    // Returns the object to the active state it came with. For an active one this means that a
    // spawn on awake or on enable has already happened when the call returns; an inactive one
    // spawns nothing yet.
    kq::lib::utils::PrefabImporter& Importer(engine::GameObject& at, kq::lib::utils::PrefabImporter::SpawnTime time) {
        // Set up while inactive, as a template or scene builds it, so that Awake sees the data.
        const bool active = at.ActiveSelf();
        at.SetActive(false);
        auto& importer = at.AddComponent<kq::lib::utils::PrefabImporter>();
        importer.Inject(factory);
        importer.spawnTime = time;
        importer.SetPrefab(character);
        at.SetActive(active);
        return importer;
    }
};

TEST_F(PrefabImporting, OnEnableSpawnsAFreshCopyEachTime) {
    auto& spot = scenes.CreateObject("spot");
    spot.GetTransform().SetPosition({4, 5, 0});
    spot.GetTransform().SetLocalScale({2, 2, 2});
    // Inactive before the importer is added, so the first enabling happens inside the loop and the
    // count starts at zero.
    spot.SetActive(false);
    auto& importer = Importer(spot, kq::lib::utils::PrefabImporter::SpawnTime::OnEnable);
    EXPECT_EQ(spot.GetTransform().ChildCount(), 0);
    // Disabling does not remove the copy, so the children add up: one after the first round, three
    // after the last.
    for (int enabling = 1; enabling <= 3; ++enabling) {
        spot.SetActive(true);
        spot.SetActive(false);
        EXPECT_EQ(spot.GetTransform().ChildCount(), enabling);
    }
    engine::GameObject* spawned = importer.LastSpawned();
    ASSERT_NE(spawned, nullptr);
    // The copy lands at the spot's world position. Its local scale is neither the template's 3 nor
    // the spot's 2.
    EXPECT_EQ(spawned->GetTransform().Position(), (Vector3{4, 5, 0}));
    EXPECT_EQ(spawned->GetTransform().LocalScale(), Vector3::One()) << "the template's scale is reset";
    EXPECT_EQ(spawned->GetComponent<ViewProbe>()->trigger, kq::lib::utils::IEntryStateTriggerReceiver::EnterBubbleShooter);
}

TEST_F(PrefabImporting, SpawnTimesAndAMissingPrefab) {
    auto& awake = scenes.CreateObject("awake");
    // The object is active, so the spawn takes place within this call.
    Importer(awake, kq::lib::utils::PrefabImporter::SpawnTime::OnAwake);
    EXPECT_EQ(awake.GetTransform().ChildCount(), 1);

    auto& manual = scenes.CreateObject("manual");
    auto& importer = Importer(manual, kq::lib::utils::PrefabImporter::SpawnTime::Manual);
    // A full off-and-on cycle must not spawn in manual mode; only the explicit call below does.
    manual.SetActive(false);
    manual.SetActive(true);
    EXPECT_EQ(manual.GetTransform().ChildCount(), 0);
    importer.Spawn();
    EXPECT_EQ(manual.GetTransform().ChildCount(), 1);

    engine::CaptureLogSink sink;
    // Without a prefab, spawning logs an error and leaves the children as they were, still one.
    importer.SetPrefab(nullptr);
    importer.Spawn();
    EXPECT_TRUE(sink.Contains("Missing prefab!", engine::LogLevel::Error));
    EXPECT_EQ(manual.GetTransform().ChildCount(), 1);
}

TEST_F(PrefabImporting, CameraSortingFromSceneData) {
    // The sort mode and axis come from the template's fields, with 3 read as CustomAxis.
    const auto t = engine::Template::Parse(R"({"name": "Camera", "components": [
        {"class": "Render.Camera"},
        {"class": "KQ.Lib.Utils.SetCameraTransparencySorting", "fields": {"sortMode": 3, "sortVector": {"x": 0, "y": 1, "z": 0}}}]})",
                                           "Camera");
    ASSERT_TRUE(t);
    // No frame is run, so the settings must have reached the camera by the time instantiation
    // returns.
    auto& camera = *instantiator.Instantiate(*t).GetComponent<render::Camera>();
    EXPECT_EQ(camera.GetTransparencySortMode(), render::TransparencySortMode::CustomAxis);
    EXPECT_EQ(camera.TransparencySortAxis(), (Vector3{0, 1, 0}));
}

TEST_F(EngineHelpers, CornersVisibleFromACamera) {
    engine::DeviceFacts facts;
    // The screen's shape sets the camera's width: 100 / 200 of a height of 10 is 5, so the view
    // reaches 2.5 to each side and 5 up and down.
    facts.ScreenWidth = 100;
    facts.ScreenHeight = 200;
    engine::Device::SetFacts(facts);
    auto& cameraObject = scenes.CreateObject("camera");
    auto& camera = cameraObject.AddComponent<render::Camera>();  // 10 units high, 5 wide
    auto& o = scenes.CreateObject("panel");
    auto& rect = Rect(o, {-1, -1}, {1, 1});
    struct Case {
        Vector3 at;
        int corners;
    };
    // The panel's corners lie 1 from its centre. At x = 2.5 those at 1.5 are inside and those at
    // 3.5 outside, leaving two; moving up to y = 5 also loses the upper one, leaving one.
    for (const Case c : {Case{{0, 0, 5}, 4}, Case{{2.5f, 0, 5}, 2}, Case{{2.5f, 5, 5}, 1}, Case{{9, 0, 5}, 0}}) {
        o.GetTransform().SetPosition(c.at);
        EXPECT_EQ(kq::lib::extensionmethods::TransformExtensions::CountCornersVisibleFrom(rect, camera), c.corners)
            << c.at;
    }
    o.GetTransform().SetPosition({0, 0, 5});
    EXPECT_TRUE(kq::lib::extensionmethods::TransformExtensions::IsFullyVisibleFrom(rect, camera));
    // The expected (-3, 4, 0) takes x from the child's 3, negated, and y from the container's own
    // 4; the child's 7 plays no part.
    o.GetTransform().SetLocalPosition({3, 7, 0});
    auto& container = scenes.CreateObject("container");
    auto& containerRect = Rect(container, {-1, -1}, {1, 1});
    container.GetTransform().SetLocalPosition({0, 4, 0});
    EXPECT_EQ(kq::lib::extensionmethods::TransformExtensions::GetChildLocalHorizontalPosition(containerRect, rect),
              (Vector3{-3, 4, 0}));
    // Device facts outlive the test, so they are put back for those that follow.
    engine::Device::ResetFacts();
}

TEST_F(EngineHelpers, SetIsOnCallsNoListenerAndKeepsThem) {
    auto& toggle = scenes.CreateObject("toggle").AddComponent<ui::Toggle>();
    int calls = 0;
    // Two listeners, so that restoring only one of them would be noticed.
    toggle.onValueChanged.AddListener([&](bool) { ++calls; });
    toggle.onValueChanged.AddListener([&](bool) { ++calls; });
    kq::lib::utils::Extension::SetIsOn(toggle, false);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(toggle.onValueChanged.ListenerCount(), 2u);
    // The toggle is off after the silent change, so this is a real change and each listener runs
    // once.
    toggle.SetIsOn(true);
    EXPECT_EQ(calls, 2) << "the listeners still run on a normal change";
}

TEST_F(EngineHelpers, GetComponentInChildrenIgnoringParent) {
    using kq::lib::extensionmethods::Extensions;
    auto& root = scenes.CreateObject("root");
    // The root's own toggle is a decoy that a search including the starting object would return.
    root.AddComponent<ui::Toggle>();
    EXPECT_EQ(Extensions::GetComponentInChildrenIgnoringParent<ui::Toggle>(&root.GetTransform()), nullptr)
        << "the object's own component is never returned";
    EXPECT_EQ(Extensions::GetComponentInChildrenIgnoringParent<ui::Toggle>(nullptr), nullptr);

    auto& first = scenes.CreateObject("first", root.GetTransform());
    auto& deep = scenes.CreateObject("deep", first.GetTransform());
    auto& second = scenes.CreateObject("second", root.GetTransform());
    // Added before the deep one, so the result below depends on the hierarchy and not on the order
    // of creation.
    auto& onSecond = second.AddComponent<ui::Toggle>();
    auto& onDeep = deep.AddComponent<ui::Toggle>();
    // The search goes depth first: it finishes the first child's branch before it looks at the
    // second child.
    EXPECT_EQ(Extensions::GetComponentInChildrenIgnoringParent<ui::Toggle>(&root.GetTransform()), &onDeep);
    // An inactive object hides its whole branch, including the deep toggle, which is itself still
    // switched on.
    first.SetActive(false);
    EXPECT_EQ(Extensions::GetComponentInChildrenIgnoringParent<ui::Toggle>(&root.GetTransform()), &onSecond);
}

TEST_F(EngineHelpers, ConnectivityFollowsTheEngine) {
    using engine::NetworkReachability;
    // Mobile data and local network both count as connected; only NotReachable does not.
    for (const auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                         NetworkReachability::ReachableViaLocalAreaNetwork}) {
        engine::Device::SetReachability(r);
        EXPECT_EQ(kq::lib::utils::DeviceUtils::HasInternetConnection(), r != NetworkReachability::NotReachable);
    }
    // Takes the override away again, as it would otherwise remain for later tests.
    engine::Device::SetReachability(std::nullopt);
}

TEST(EngineLayer, ConvertsAndReads) {
    // The plain integer converts implicitly, and the layer converts back to one; the JSON form is
    // an object with an "index" member.
    kq::lib::utils::EngineLayer layer = 7;
    EXPECT_EQ(static_cast<int>(layer), 7);
    EXPECT_EQ(kq::lib::utils::EngineLayer{}.index, kq::lib::utils::EngineLayer::DefaultLayer);
    const auto read = nlohmann::json::parse(R"({"index": 12})").get<kq::lib::utils::EngineLayer>();
    EXPECT_EQ(read.index, 12);
}

}  // namespace
