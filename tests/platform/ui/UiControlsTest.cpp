/*
 * Checks rectangle layout, scroll positions, control listeners and template-built interface
 * objects against numbers worked out by hand. The fixture loads one scene and runs a single frame;
 * after that a test builds its objects through the scene manager and reads results straight after
 * the setters, with no further frame. Layout expectations go through ExpectCorners, which compares
 * world corners, so a root's position counts as well as its children's anchors and offsets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiComponents.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;
using ui::RectTransform;

class UiFixture : public ::testing::Test {
protected:
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};

    void SetUp() override {
        scenes.RegisterScene("ui", 0, {});
        scenes.LoadScene("ui", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    // A root canvas of the given size with its pivot at the world point.
    RectTransform& Canvas(Vector2 size, Vector3 at = {}) {
        auto& o = scenes.CreateObject("canvas");
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<RectTransform>();
        // Half the size on either side of the position: {200, 100} at x 1000 spans 900 to 1100 and
        // -50 to 50. There is no parent rectangle to stretch against.
        r.SetOffsetMin(size * -0.5f);
        r.SetOffsetMax(size * 0.5f);
        return r;
    }
    RectTransform& Child(RectTransform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                         Vector2 offsetMax, Vector2 pivot = {0.5f, 0.5f}) {
        auto& o = scenes.CreateObject("child", parent.GetTransform());
        auto& r = o.AddComponent<RectTransform>();
        r.SetPivot(pivot);
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        // Offsets are measured from the anchors, so they come last, once the pivot and anchors are
        // in place.
        r.SetOffsetMin(offsetMin);
        r.SetOffsetMax(offsetMax);
        return r;
    }
};

void ExpectCorners(const RectTransform& r, Vector2 min, Vector2 max) {
    const auto c = r.GetWorldCorners();
    // Clockwise from the lower left, the order GetWorldCorners must return. Only x and y are
    // compared.
    const Vector3 expected[4] = {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-3f) << "corner " << i;
    }
}

TEST_F(UiFixture, AnchorsAndOffsetsPlaceTheCorners) {
    RectTransform& canvas = Canvas({200, 100}, {1000, 0, 0});
    ExpectCorners(canvas, {900, -50}, {1100, 50});
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax, pivot;
        Vector2 cornerMin, cornerMax;
    };
    // A corner is its anchor's point in the canvas (900 to 1100 by -50 to 50) plus the offset.
    // With margins, 900 + 10 = 910 and 1100 - 10 = 1090; the left half ends at 900 + 0.5 * 200 =
    // 1000. The pivot varies but has no part in the expected corners.
    const Case cases[] = {
        {"stretched, no offsets", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {900, -50}, {1100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {10, 5}, {-10, -5}, {0, 1}, {910, -45}, {1090, 45}},
        {"fixed size at the top right", {1, 1}, {1, 1}, {-40, -20}, {0, 0}, {1, 1}, {1060, 30}, {1100, 50}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {900, -50}, {1000, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& r = Child(canvas, c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax, c.pivot);
        ExpectCorners(r, c.cornerMin, c.cornerMax);
    }
}

TEST_F(UiFixture, ChildrenFollowAParentThatChangesSize) {
    RectTransform& canvas = Canvas({100, 100});
    RectTransform& inner = Child(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& corner = Child(inner, {1, 1}, {1, 1}, {-10, -10}, {0, 0});
    ExpectCorners(corner, {40, 40}, {50, 50});
    // With no parent, the size delta is the whole size, growing about the centre: the right edge
    // goes from 50 to 100. The corner must follow through the stretched rectangle between them.
    canvas.SetSizeDelta({200, 100});
    ExpectCorners(corner, {90, 40}, {100, 50});
    corner.SetAnchoredPosition(corner.AnchoredPosition() + Vector2{-5, 0});
    ExpectCorners(corner, {85, 40}, {95, 50});
}

TEST_F(UiFixture, ScrollViewNormalisedPosition) {
    // A 100-high viewport over 400-high content anchored at its top.
    auto& root = Canvas({100, 100});
    auto& scroll = root.GetGameObject().AddComponent<ui::ScrollRect>();
    // 400 high with anchors and pivot at the view's top, so its anchored y starts at 0 and 400 -
    // 100 = 300 units are hidden.
    RectTransform& content = Child(root, {0, 1}, {1, 1}, {0, -400}, {0, 0}, {0.5f, 1});
    scroll.SetContent(&content);
    EXPECT_EQ(scroll.ViewRect(), &root) << "no viewport: the scroll view's own rectangle";
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-5f) << "content top at the view top";
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.0f, 1e-5f) << "no hidden width";

    struct Case {
        float set;
        float contentTop;  // the content's anchored y after the move
    };
    // Position 1 is the top and 0 the bottom, so the anchored y is (1 - position) * 300: 0.5 gives
    // 150.
    for (const Case c : {Case{0.0f, 300.0f}, Case{0.5f, 150.0f}, Case{1.0f, 0.0f}}) {
        scroll.SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(content.AnchoredPosition().y, c.contentTop, 1e-3f) << c.set;
        EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.set, 1e-4f);
    }
    // A separate viewport takes the view's place.
    RectTransform& viewport = Child(root, {0, 0}, {1, 1}, {0, 0}, {0, -50});
    scroll.SetViewport(&viewport);
    EXPECT_EQ(scroll.ViewRect(), &viewport);
    EXPECT_NEAR(scroll.ViewBounds().Size().y, 50.0f, 1e-4f);
}

TEST_F(UiFixture, ToggleAndButtonListeners) {
    auto& o = scenes.CreateObject("controls");
    auto& toggle = o.AddComponent<ui::Toggle>();
    auto& button = o.AddComponent<ui::Button>();
    std::vector<bool> changes;
    int clicks = 0;
    const auto id = toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    button.onClick.AddListener([&] { ++clicks; });

    toggle.SetIsOn(true);  // already on: no change, no call
    toggle.SetIsOn(false);
    // Click flips the toggle back on and notifies; the silent set after it turns the toggle off
    // without a third entry in changes.
    toggle.Click();
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle.IsOn());

    button.Click();
    button.interactable = false;
    button.Click();
    // Made interactable again, so that the next click can only be ignored because the object is
    // inactive.
    button.interactable = true;
    o.SetActive(false);
    button.Click();
    toggle.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes.size(), 2u);

    toggle.onValueChanged.RemoveListener(id);
    toggle.SetIsOn(true);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiFixture, UiComponentsComeFromTemplates) {
    engine::ComponentRegistry registry;
    // Class names such as UI.Toggle are resolved through this registry, so it is filled before
    // anything is instantiated.
    ui::RegisterComponents(registry);
    engine::TemplateInstantiator instantiator(scenes, registry);
    const auto t = engine::Template::Parse(R"({"name": "Panel",
        "components": [{"class": "UI.RectTransform", "fields": {"offsetMin": {"x": -10, "y": -20}, "offsetMax": {"x": 10, "y": 20}}}],
        "children": [{"name": "Row", "components": [
            {"class": "UI.RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 0}, "offsetMax": {"x": 0, "y": 5}, "offsetMin": {"x": 0, "y": 0}}},
            {"class": "UI.Toggle", "fields": {"isOn": false}},
            {"class": "UI.Label", "fields": {"text": "Music", "color": {"r": 0, "g": 1, "b": 0}}}]}]})",
                                           "Panel");
    ASSERT_TRUE(t);
    auto& panel = instantiator.Instantiate(*t);
    auto& row = panel.GetTransform().GetChild(0).GetGameObject();
    // The panel spans -10 to 10 by -20 to 20. The row stretches along its bottom edge and rises 5,
    // so its top is at -20 + 5 = -15.
    ExpectCorners(*row.GetComponent<RectTransform>(), {-10, -20}, {10, -15});
    // A new toggle is on, so finding it off shows that the template's field was applied.
    EXPECT_FALSE(row.GetComponent<ui::Toggle>()->IsOn());
    const ui::ILabel* label = row.GetComponent<ui::Label>();
    EXPECT_EQ(label->Text(), "Music");
    // The template gives no alpha; it must come out as 1.
    EXPECT_EQ(label->GetColor(), (engine::Color{0, 1, 0, 1}));
}

}  // namespace
