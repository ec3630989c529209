/*
 * Checks where interface rectangles end up and which pixels they colour, from anchors, layout
 * groups and scalers to the drawn frame. Layout places nodes and returns how many it placed, which
 * shows whether unchanged parts were skipped; ScreenRectOf then gives a node's rectangle in screen
 * pixels, and Draw fills the frame that is probed. Interface coordinates start at the lower left
 * with y upwards while the frame's rows run downwards, so direct pixel reads flip y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RichTextLabel.hpp"

namespace {

using engine::Color;
using engine::Vector2;
using uitest::ExpectColor;
using uitest::UiScene;

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
// What a pixel reads as when nothing has been drawn on it.
const Color kBlack{0, 0, 0, 1};

TEST(CanvasLayout, AnchorsOffsetsAndPivotFollowAParentResize) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax, pivot;
        // Corners in the parent's local space after the parent grows from 100x50 to 300x150.
        Vector2 min, max;
    };
    // The grown parent spans -150 to 150 and -75 to 75 around its centre. Offsets are distances
    // from the anchors: pinned to the upper right, the anchor is at (150, 75), so offsets (-20,
    // -10) and (0, 0) give (130, 65) to (150, 75). When the anchors are apart the child stretches
    // with the parent; when they coincide it keeps its size.
    const Case cases[] = {
        {"stretched over the parent", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {-150, -75}, {150, 75}},
        {"stretched with a 10 margin", {0, 0}, {1, 1}, {10, 10}, {-10, -10}, {0.5f, 0.5f}, {-140, -65}, {140, 65}},
        {"pinned to the upper right", {1, 1}, {1, 1}, {-20, -10}, {0, 0}, {1, 1}, {130, 65}, {150, 75}},
        {"pinned to the lower left, pivot irrelevant", {0, 0}, {0, 0}, {5, 5}, {25, 15}, {0, 0}, {-145, -70}, {-125, -60}},
        {"horizontal band at the middle", {0, 0.5f}, {1, 0.5f}, {0, -5}, {0, 5}, {0.5f, 0.5f}, {-150, -5}, {150, 5}},
        {"centre anchor, off-centre pivot keeps size", {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, -10}, {30, 10}, {0, 1}, {-10, -10}, {30, 10}},
    };
    for (const Case& c : cases) {
        UiScene scene;
        auto& parentObject = scene.scenes.CreateObject("parent");
        auto& parent = parentObject.AddComponent<ui::RectTransform>();
        parent.SetSizeDelta({100, 50});
        auto& childObject = scene.scenes.CreateObject("child", parentObject.GetTransform());
        auto& child = childObject.AddComponent<ui::RectTransform>();
        child.SetPivot(c.pivot);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetOffsetMin(c.offsetMin);
        child.SetOffsetMax(c.offsetMax);
        // Places both nodes at the old size first. Without this pass the count of 2 below would
        // only show a first placement, not a reaction to the resize.
        parent.LayoutTree();
        parent.SetSizeDelta({300, 150});
        EXPECT_EQ(parent.LayoutTree(), 2) << c.what << ": the parent and the child are placed again";
        const engine::Rect r = child.GetRect();
        const engine::Vector3 p = child.GetTransform().LocalPosition();
        // The rectangle is relative to the child's own position, so the two are added to get a
        // corner in the parent's space.
        EXPECT_NEAR(p.x + r.XMin(), c.min.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y + r.YMin(), c.min.y, 1e-3f) << c.what;
        EXPECT_NEAR(p.x + r.XMax(), c.max.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y + r.YMax(), c.max.y, 1e-3f) << c.what;
    }
}

TEST(CanvasLayout, APassOverAnUnchangedTreePlacesNothingAndAChangePlacesOnlyItsSubtree) {
    UiScene scene;
    auto& canvas = scene.AddCanvas();
    auto& a = scene.AddNode(canvas.GetGameObject(), "a", {0, 0}, {50, 50});
    scene.AddNode(a, "a1", {0, 0}, {10, 10});
    auto& b = scene.AddNode(canvas.GetGameObject(), "b", {60, 0}, {90, 50});
    scene.AddNode(b, "b1", {0, 0}, {10, 10});
    // The canvas, a, a1, b and b1: everything is new, so everything is placed once.
    EXPECT_EQ(canvas.Layout(), 5);
    EXPECT_EQ(canvas.Layout(), 0);
    // A move of b keeps its size: only b itself is placed again.
    b.GetComponent<ui::RectTransform>()->SetAnchoredPosition({70, 0});
    EXPECT_EQ(canvas.Layout(), 1);
    // A resize of a places a and its child.
    a.GetComponent<ui::RectTransform>()->SetSizeDelta({40, 40});
    EXPECT_EQ(canvas.Layout(), 2);
}

TEST(LayoutGroups, ChildrenFollowOneAnotherOrFillAGridAndTheFitterTakesTheirSize) {
    struct Case {
        const char* what;
        int kind;  // 0 horizontal, 1 vertical, 2 grid of 2 columns, 3 grid fitting the width
        // Lower-left corners of the three children in the canvas (the panel's upper left is at (10, 90)).
        Vector2 corners[3];
        Vector2 fitted;  // the panel's size after the fitter
    };
    // Children of 30x10, 20x20 and 40x5; padding 2 all round, spacing 4; grid cells 25x15 with 1 apart.
    const Case cases[] = {
        {"horizontal", 0, {{12, 78}, {46, 68}, {70, 83}}, {2 + 30 + 4 + 20 + 4 + 40 + 2, 2 + 20 + 2}},
        {"vertical", 1, {{12, 78}, {12, 54}, {12, 45}}, {2 + 40 + 2, 2 + 10 + 4 + 20 + 4 + 5 + 2}},
        {"grid of two columns", 2, {{12, 73}, {38, 73}, {12, 57}}, {2 + 25 + 1 + 25 + 2, 2 + 15 + 1 + 15 + 2}},
    };
    for (const Case& c : cases) {
        UiScene scene;
        auto& canvas = scene.AddCanvas();
        auto& panel = scene.AddNode(canvas.GetGameObject(), "panel", {10, 10}, {110, 90});
        // Padding and spacing are set through the shared base type; only the grid has settings of
        // its own, filled in while its concrete type is known.
        ui::LayoutGroup* group = nullptr;
        if (c.kind == 0) group = &panel.AddComponent<ui::HorizontalLayoutGroup>();
        if (c.kind == 1) group = &panel.AddComponent<ui::VerticalLayoutGroup>();
        if (c.kind == 2) {
            auto& grid = panel.AddComponent<ui::GridLayoutGroup>();
            grid.cellSize = {25, 15};
            grid.cellSpacing = {1, 1};
            grid.columns = 2;
            group = &grid;
        }
        group->paddingLeft = group->paddingRight = group->paddingTop = group->paddingBottom = 2;
        // The grid goes by cellSpacing instead: its second column starts at 12 + 25 + 1 = 38, not
        // at 41.
        group->spacing = 4;
        const Vector2 sizes[3] = {{30, 10}, {20, 20}, {40, 5}};
        std::vector<ui::RectTransform*> children;
        // The children all start at the same corner, so any difference in where they end up comes
        // from the group.
        for (const Vector2 size : sizes) children.push_back(scene.AddNode(panel, "child", {0, 0}, size).GetComponent<ui::RectTransform>());
        canvas.Layout();
        // Padding moves the panel's upper left from (10, 90) to (12, 88). In a row the first
        // child's bottom is 88 - 10 = 78, and the second starts at 12 + 30 + 4 = 46 with its
        // bottom at 88 - 20 = 68. In a column the second bottom is 78 - 4 - 20 = 54. In the grid
        // the second row's bottom is 73 - 1 - 15 = 57.
        for (int i = 0; i < 3; ++i) {
            const engine::Rect r = canvas.ScreenRectOf(*children[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(r.x, c.corners[i].x, 1e-3f) << c.what << " child " << i;
            EXPECT_NEAR(r.y, c.corners[i].y, 1e-3f) << c.what << " child " << i;
        }
        // The group writes to its children during layout. Those writes must not leave the tree
        // marked as changed, or every frame would lay it out again.
        EXPECT_EQ(canvas.Layout(), 0) << c.what << ": a second pass changes nothing";
        // Added only after the corners are checked, because it resizes the panel. The row then
        // becomes 102 by 24 instead of the 100 by 80 it was made with.
        auto& fitter = panel.AddComponent<ui::ContentSizeFitter>();
        fitter.horizontalFit = fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
        canvas.Layout();
        EXPECT_NEAR(panel.GetComponent<ui::RectTransform>()->GetRect().width, c.fitted.x, 1e-3f) << c.what;
        EXPECT_NEAR(panel.GetComponent<ui::RectTransform>()->GetRect().height, c.fitted.y, 1e-3f) << c.what;
        EXPECT_EQ(canvas.Layout(), 0) << c.what << ": fitted, it stays";
    }
    // The column count depends on the width passed in and the grid's own settings, so no scene or
    // object is needed.
    ui::GridLayoutGroup grid;
    grid.cellSize = {30, 10};
    grid.cellSpacing = {5, 0};
    EXPECT_EQ(grid.ColumnsFor(100), 3) << "30 + 5 + 30 + 5 + 30 fits in 100";
    // Three columns need 3 * 30 + 2 * 5 = 100, so 99 leaves room for two.
    EXPECT_EQ(grid.ColumnsFor(99), 2);
    // A cell wider than the space still gets one column; the count does not drop to zero.
    EXPECT_EQ(grid.ColumnsFor(10), 1);
}

TEST(CanvasScaler, ScaleFactorsFromAReferenceResolutionAndMatch) {
    struct Case {
        Vector2 screen;
        // 0 takes the width ratio alone, 1 the height ratio alone, and a value between them mixes
        // the two.
        float match;
        float scale;
    };
    // Reference 1080 x 1920: the logarithms of the width and height ratios mixed by match.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},       {{1080, 1920}, 0.5f, 1.0f},       {{1080, 1920}, 1.0f, 1.0f},
        {{720, 1280}, 0.0f, 2.0f / 3.0f}, {{720, 1280}, 0.5f, 2.0f / 3.0f}, {{720, 1280}, 1.0f, 2.0f / 3.0f},
        {{2048, 1536}, 0.0f, 2048.0f / 1080.0f},
        {{2048, 1536}, 0.5f, std::sqrt((2048.0f / 1080.0f) * (1536.0f / 1920.0f))},
        {{2048, 1536}, 1.0f, 0.8f},
    };
    // For 2048 x 1536 the ratios are about 1.896 and 0.8. Mixing their logarithms half and half is
    // their geometric mean, about 1.232. For 720 x 1280 both ratios are 2/3, so match makes no
    // difference.
    for (const Case& c : cases) {
        UiScene scene;
        auto& canvas = scene.AddCanvas();
        auto& scaler = canvas.GetGameObject().AddComponent<ui::CanvasScaler>();
        scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = c.match;
        // The screen size is an argument, so the size of the test scene plays no part in the
        // result.
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScaler, TheCanvasCoversTheScreenInItsUnitsAndDroppingTheScalerRestoresPixels) {
    UiScene scene;  // 200 x 100 pixels
    auto& canvas = scene.AddCanvas();
    auto& scaler = canvas.GetGameObject().AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Half of this is the real screen on both axes, so the factor is 0.5 whatever match is set to.
    scaler.referenceResolution = {400, 200};
    canvas.Layout();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    // The canvas has to cover 200 pixels at 0.5 pixels to a unit, so it is 400 units wide.
    EXPECT_FLOAT_EQ(canvas.GetGameObject().GetComponent<ui::RectTransform>()->GetRect().width, 400.0f);
    // A node at canvas (200, 100), the centre, lands on pixel (100, 50).
    auto& node = scene.AddNode(canvas.GetGameObject(), "n", {200, 100}, {220, 120});
    canvas.Layout();
    EXPECT_NEAR(canvas.ScreenRectOf(*node.GetComponent<ui::RectTransform>()).x, 100.0f, 1e-3f);
    scaler.GetGameObject().GetComponent<ui::CanvasScaler>()->SetEnabled(false);
    // The width is read after a new layout pass, which is where the canvas takes in that its
    // scaler is off.
    canvas.Layout();
    EXPECT_FLOAT_EQ(canvas.GetGameObject().GetComponent<ui::RectTransform>()->GetRect().width, 200.0f);
}

TEST(SafeArea, TheDeviceRectangleIsTheScreenLessItsInsets) {
    struct Case {
        int left, bottom, right, top;
        engine::Rect expected;
    };
    // The insets come off opposite sides: 1920 - 34 - 88 leaves a height of 1798 starting at 34.
    // In the last row 1080 - 2000 would be negative, so the width stops at 0.
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 1080, 1920}},
        {0, 34, 0, 88, {0, 34, 1080, 1798}},
        {44, 0, 44, 0, {44, 0, 992, 1920}},
        {2000, 0, 0, 0, {2000, 0, 0, 1920}},  // insets wider than the screen leave nothing
    };
    for (const Case& c : cases) {
        engine::DeviceFacts facts;
        facts.SafeInsetLeft = c.left;
        facts.SafeInsetBottom = c.bottom;
        facts.SafeInsetRight = c.right;
        facts.SafeInsetTop = c.top;
        engine::Device::SetFacts(facts);
        EXPECT_EQ(engine::Device::SafeArea(), c.expected) << c.left << "," << c.bottom << "," << c.right << "," << c.top;
    }
    // The facts are static and shared by the whole process, so without this later tests would
    // inherit the insets of the last row.
    engine::Device::ResetFacts();
}

TEST(CanvasDraw, ImagesLandOnTheirPixelsInSiblingOrderAndCanvasesBySortingOrder) {
    UiScene scene;
    // The higher canvas is made first but must still draw on top.
    auto& high = scene.AddCanvas(5, "high");
    auto& low = scene.AddCanvas(0, "low");
    scene.AddImage(low.GetGameObject(), "red", {10, 10}, {60, 60}, kRed);
    scene.AddImage(low.GetGameObject(), "green over red", {40, 40}, {80, 80}, kGreen);
    scene.AddImage(high.GetGameObject(), "blue on the higher canvas", {70, 10}, {100, 50}, kBlue);
    struct Probe {
        int x, y;
        Color expected;
        const char* what;
    };
    // A rectangle covers its lower bound but not its upper one: red runs from 10 to 60, so column
    // 59 is red and column 60 is not. Red and green overlap at (50, 50), green and blue at (75,
    // 45), so those two points show the drawing order.
    const Probe probes[] = {
        {20, 20, kRed, "red alone"},       {50, 50, kGreen, "later sibling on top"}, {75, 45, kBlue, "higher canvas on top"},
        {75, 75, kGreen, "green alone"},   {5, 5, kBlack, "nothing"},               {59, 15, kRed, "red's last column"},
        {60, 15, kBlack, "past red's edge"}, {15, 9, kBlack, "below red"},
    };
    scene.Draw();
    // With 100 rows, a probe at y 20 reads row 79 of the frame.
    for (const Probe& p : probes) ExpectColor(scene.frame->GetPixel(p.x, uitest::kHeight - 1 - p.y), p.expected, p.what);
}

TEST(CanvasDraw, MasksClipChildrenAndGroupsFadeThem) {
    UiScene scene;
    auto& canvas = scene.AddCanvas();
    auto& viewport = scene.AddNode(canvas.GetGameObject(), "viewport", {20, 20}, {60, 60});
    viewport.AddComponent<ui::RectMask>();
    // Child coordinates start at the viewport's lower left, so the image spans 0 to 100 on the
    // canvas. Without the mask the probes at 15 and 65 would both be red.
    scene.AddImage(viewport, "wider than the viewport", {-20, 0}, {80, 40}, kRed);
    auto& faded = scene.AddNode(canvas.GetGameObject(), "faded", {100, 0}, {200, 100});
    faded.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
    scene.AddImage(faded, "half", {0, 0}, {50, 50}, kGreen);
    auto& own = scene.AddNode(faded, "own", {50, 0}, {100, 50});
    auto& ignoring = own.AddComponent<ui::CanvasGroup>();
    // This group sits inside the faded one; ignoring its parents keeps its image at full strength
    // instead of half.
    ignoring.ignoreParentGroups = true;
    scene.AddImage(own, "full", {0, 0}, {50, 50}, kBlue);
    scene.Draw();
    const auto at = [&](int x, int y) { return scene.frame->GetPixel(x, uitest::kHeight - 1 - y); };
    ExpectColor(at(30, 30), kRed, "inside the mask");
    ExpectColor(at(15, 30), kBlack, "left of the mask");
    ExpectColor(at(65, 30), kBlack, "right of the mask");
    ExpectColor(at(120, 20), {0, 0.5f, 0, 1}, "half alpha over black");
    ExpectColor(at(170, 20), kBlue, "a group that ignores its parents");
}

TEST(CanvasDraw, SlicedImagesKeepTheirBorderAndFilledImagesShowTheirPart) {
    auto sprite = std::make_shared<render::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // A red edge one pixel wide around a green centre of 2 by 2, so a stretched border can
            // be told from a stretched centre.
            const bool edge = x == 0 || y == 0 || x == 3 || y == 3;
            sprite->SetPixel(x, y, edge ? kRed : kGreen);
        }
    }
    UiScene scene;
    auto& canvas = scene.AddCanvas();
    auto& sliced = scene.AddImage(canvas.GetGameObject(), "sliced", {0, 0}, {100, 100}, engine::Color::White());
    sliced.SetSprite(sprite);
    sliced.type = ui::Image::Type::Sliced;
    // Each side keeps one unit of the sprite unstretched. Plain scaling from 4 to 100 would make
    // the red edge 25 pixels wide, and the probe at x 2 would read red.
    sliced.border = {1, 1, 1, 1};
    auto& filled = scene.AddImage(canvas.GetGameObject(), "filled", {100, 0}, {200, 100}, kBlue);
    filled.type = ui::Image::Type::Filled;
    filled.fillAmount = 0.25f;
    // Origin 1 fills from the right: a quarter of 100 covers x 175 to 200, which holds the probe
    // at 190 but not the one at 160.
    filled.fillOrigin = 1;
    scene.Draw();
    const auto at = [&](int x, int y) { return scene.frame->GetPixel(x, uitest::kHeight - 1 - y); };
    ExpectColor(at(0, 50), kRed, "the one-unit border stays one pixel wide");
    ExpectColor(at(2, 50), kGreen, "the centre stretches");
    ExpectColor(at(50, 98), kGreen, "just inside the top border");
    ExpectColor(at(190, 50), kBlue, "the right quarter is filled");
    ExpectColor(at(160, 50), kBlack, "the rest is not");
}

TEST(CanvasDraw, ACameraCanvasIsDrawnByItsCameraAndPointsConvertBothWays) {
    UiScene scene;
    auto& camObject = scene.scenes.CreateObject("camera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<render::Camera>();
    camera.SetPixelSize(uitest::kWidth, uitest::kHeight);
    camera.SetOrthographicSize(5.0f);
    auto& canvas = scene.AddCanvas();
    canvas.renderMode = ui::RenderMode::ScreenSpaceCamera;
    canvas.SetWorldCamera(&camera);
    canvas.planeDistance = 5.0f;
    auto& image = scene.AddImage(canvas.GetGameObject(), "image", {150, 50}, {200, 100}, kGreen);
    // Mode, camera and distance are set before this pass, so the canvas is laid out for the camera
    // when points are converted.
    canvas.Layout();
    const engine::Vector3 world = canvas.ScreenToWorld({175, 75});
    const Vector2 back = canvas.WorldToScreen(world);
    EXPECT_NEAR(back.x, 175.0f, 1e-2f);
    EXPECT_NEAR(back.y, 75.0f, 1e-2f);
    // The round trip alone would also pass if both conversions were wrong in matching ways, so the
    // depth is checked by itself: -10 + 5 = -5.
    EXPECT_NEAR(world.z, -5.0f, 1e-3f) << "the plane stands 5 units in front of the camera";
    const engine::Rect onScreen = canvas.ScreenRectOf(*image.Rect());
    EXPECT_NEAR(onScreen.x, 150.0f, 1e-2f);
    EXPECT_NEAR(onScreen.YMax(), 100.0f, 1e-2f);
    ExpectColor(scene.Probe(175, 75), kGreen, "drawn where its screen rectangle is");
    // Probe takes y upwards, unlike GetPixel. This point has the same height as the one before but
    // lies left of the image, which starts at x 150.
    ExpectColor(scene.Probe(100, 75), kBlack, "not elsewhere");
}

TEST(CanvasDraw, AnUnchangedFrameRasterisesNoText) {
    UiScene scene;
    auto& canvas = scene.AddCanvas();
    auto& label = scene.AddNode(canvas.GetGameObject(), "label", {0, 0}, {200, 100}).AddComponent<ui::Label>();
    label.SetText("Hello");
    label.fontSize = 40;
    scene.Draw();
    // Read after the first draw, which has to rasterise the text once. The counter is static, so
    // only differences between readings mean anything.
    const auto before = ui::TextRenderer::RasterCount();
    scene.Draw();
    scene.Draw();
    EXPECT_EQ(ui::TextRenderer::RasterCount(), before);
    label.SetText("Hello!");
    scene.Draw();
    // One changed text costs exactly one new raster.
    EXPECT_EQ(ui::TextRenderer::RasterCount(), before + 1);
}

}  // namespace
