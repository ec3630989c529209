// The tutorial dialog's box: where it sits, how the focus hole follows the screen's shape, and
// where the arrow stands.
#include <gtest/gtest.h>

#include "platform/engine/Device.hpp"
#include "tests/level_ui/TutorialFixture.hpp"

namespace {

using namespace tutorialtest;
using Alignment = ftue::FTUEDialogPanel::Alignment;

class DialogPanelTest : public ::testing::Test, protected TutorialScreens {
protected:
    DialogPanelTest() {
        auto& canvasObject = scenes.CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<ui::Canvas>();
        scaler = &canvasObject.AddComponent<ui::CanvasScaler>();
        scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080.0f, 1920.0f};
        // Built inactive and woken once wired, as a template is.
        auto& dialogObject = scenes.CreateObject("Dialog", canvasObject.GetTransform());
        dialogObject.SetActive(false);
        dialog = &dialogObject.AddComponent<ftue::FTUEMessageCanvasController>();
        BuildDialog(*dialog);
        panel = dialog->dialogPanel;
        dialogObject.SetActive(true);
    }
    ~DialogPanelTest() override { engine::Device::ResetFacts(); }
    void Screen(int width, int height) {
        engine::DeviceFacts facts = engine::Device::Facts();
        facts.ScreenWidth = width;
        facts.ScreenHeight = height;
        engine::Device::SetFacts(facts);
    }
    ui::Canvas* canvas = nullptr;
    ui::CanvasScaler* scaler = nullptr;
    ftue::FTUEMessageCanvasController* dialog = nullptr;
    ftue::FTUEDialogPanel* panel = nullptr;
};

TEST_F(DialogPanelTest, TheAlignmentTablePlacesTheBox) {
    const struct {
        int alignment;
        engine::Vector2 pivot, anchor;
    } cases[] = {
        {0, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {2, {0.5f, 1.7f}, {0.5f, 1.0f}},
        {1, {0.5f, 0.0f}, {0.5f, 0.0f}},
        // Any other value leaves the Bottom placement as it is.
        {7, {0.5f, 0.0f}, {0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        dialog->SetAlignment(static_cast<Alignment>(c.alignment));
        EXPECT_FLOAT_EQ(panel->dialogAnchor->Pivot().x, c.pivot.x);
        EXPECT_FLOAT_EQ(panel->dialogAnchor->Pivot().y, c.pivot.y);
        EXPECT_FLOAT_EQ(panel->dialogAnchor->AnchorMin().y, c.anchor.y);
        EXPECT_FLOAT_EQ(panel->dialogAnchor->AnchorMax().y, c.anchor.y);
        EXPECT_FLOAT_EQ(panel->dialogAnchor->AnchorMax().x, c.anchor.x);
    }
}

// Each placement keeps the whole box (900 x 420, as the template's) on the screen, whichever
// placement came before: the top one 0.7 of its height below the top edge, the bottom one on the
// bottom edge.
TEST_F(DialogPanelTest, EveryAlignmentKeepsTheBoxOnTheScreen) {
    Screen(1080, 1920);
    // The dialog's panel as the screen's rectangle, 1080 x 1920.
    auto& screen = panel->GetGameObject().AddComponent<ui::RectTransform>();
    screen.SetOffsetMin({-540.0f, -960.0f});
    screen.SetOffsetMax({540.0f, 960.0f});
    panel->dialogAnchor->SetOffsetMin({-450.0f, -210.0f});
    panel->dialogAnchor->SetOffsetMax({450.0f, 210.0f});
    const struct {
        Alignment alignment;
        float anchor, bottom;  // the box's lower edge: anchor of the screen's height plus bottom
    } cases[] = {
        {Alignment::Top, 1.0f, -1.7f * 420.0f},
        {Alignment::Bottom, 0.0f, 0.0f},
        {Alignment::Center, 0.5f, -210.0f},
        {Alignment::Top, 1.0f, -1.7f * 420.0f},
    };
    ASSERT_EQ(panel->dialogAnchor->ParentRect(), &screen);
    const float height = screen.GetRect().height;
    ASSERT_FLOAT_EQ(height, 1920.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        dialog->SetAlignment(c.alignment);
        const float anchorY = panel->dialogAnchor->AnchorMin().y * height;
        const float bottom = anchorY + panel->dialogAnchor->OffsetMin().y;
        const float top = anchorY + panel->dialogAnchor->OffsetMax().y;
        EXPECT_NEAR(bottom, c.anchor * height + c.bottom, 0.5f);
        EXPECT_NEAR(top - bottom, 420.0f, 0.5f);
        EXPECT_GE(bottom, 0.0f);
        EXPECT_LE(top, height);
    }
}

TEST_F(DialogPanelTest, TheHoleKeepsItsSizeOnATallScreenAndShrinksByTheRatioOnAWideOne) {
    const struct {
        int width, height;
        float ratio, adjusted;
    } cases[] = {
        {1080, 2400, (1080.0f / 1920.0f) / (1080.0f / 2400.0f), 0.2f},  // a tall phone: ratio 1.25
        {1536, 2048, (1080.0f / 1920.0f) / 0.75f, 0.2f * 0.75f},         // a tablet: ratio 0.75
        {1080, 1920, 1.0f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Screen(c.width, c.height);
        EXPECT_NEAR(panel->GetReferenceSizeToScreenSizeRatio(), c.ratio, 1e-5f);
        EXPECT_NEAR(panel->AdjustFocusMaskScaleToScreenRatio(0.2f), c.adjusted, 1e-5f);
    }
}

TEST_F(DialogPanelTest, TheMaskHidesTheContinueHintAndOpensTheHoleOverHalfASecond) {
    Screen(1080, 1920);
    dialog->SetContinue("Tap to continue");
    EXPECT_TRUE(panel->continueText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel->backgroundWithMask->GetGameObject().ActiveSelf());
    dialog->SetFocusMask(0.1f, 0.25f, 0.75f, false, 0.0f, 0.0f);
    EXPECT_FALSE(panel->continueText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->backgroundWithMask->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel->pointingArrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->MaskCenter(), (render::Vector4{0.25f, 0.75f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(panel->backgroundWithMask->Color().a, 0.0f);
    loop.RunFrames(15);
    const float half = panel->backgroundWithMask->Color().a;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 0.1f);
    loop.RunFrames(30);
    EXPECT_FLOAT_EQ(panel->backgroundWithMask->Color().a, 0.1f);
}

TEST_F(DialogPanelTest, AtAngleZeroTheArrowStandsAboveTheHole) {
    Screen(1080, 1920);
    const float scale = 11.0f / 255.0f;
    dialog->SetFocusMask(scale, 0.5f, 0.1f, true, 0.0f, -0.05f);
    ASSERT_TRUE(panel->pointingArrow->GetGameObject().ActiveSelf());
    const engine::Vector2 at = panel->pointingArrow->AnchoredPosition();
    EXPECT_NEAR(at.x, 0.5f * 1080.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.1f * 1920.0f + 1080.0f * (scale * 4.0f - 0.05f), 1e-3f);

    // Turned by 90 degrees the arrow stands to the left of the hole.
    dialog->SetFocusMask(scale, 0.5f, 0.1f, true, 90.0f, 0.0f);
    const engine::Vector2 turned = panel->pointingArrow->AnchoredPosition();
    EXPECT_NEAR(turned.x, 540.0f - 1080.0f * scale * 4.0f, 1e-2f);
    EXPECT_NEAR(turned.y, 192.0f, 1e-2f);
}

// A button whose panel is still sliding in when the dialog opens: the hole and its arrow reach it
// where it ends, and stay put once it is gone.
TEST_F(DialogPanelTest, TheHoleAndItsArrowFollowATargetThatIsStillMoving) {
    Screen(1080, 1920);
    auto& targetObject = scenes.CreateObject("Target", canvas->GetTransform());
    auto& target = targetObject.AddComponent<ui::RectTransform>();
    target.SetSizeDelta({100.0f, 100.0f});
    target.SetAnchoredPosition({-600.0f, -860.0f});
    const float scale = 11.0f / 255.0f;
    dialog->SetupBackgroundMask(*dialog, target, 11, true, 0.0f, -0.05f);
    const render::Vector4 start = panel->MaskCenter();
    const engine::Vector2 arrowStart = panel->pointingArrow->AnchoredPosition();

    target.SetAnchoredPosition({-400.0f, -860.0f});
    loop.RunFrames(1);
    EXPECT_NEAR(panel->MaskCenter().x - start.x, 200.0f / 1080.0f, 1e-4f);
    EXPECT_NEAR(panel->MaskCenter().y, start.y, 1e-6f);
    EXPECT_NEAR(panel->pointingArrow->AnchoredPosition().x - arrowStart.x, 200.0f, 1e-2f);
    EXPECT_NEAR(panel->pointingArrow->AnchoredPosition().y, arrowStart.y, 1e-2f);
    // Moving it does not restart the hole's opening.
    loop.RunFrames(40);
    EXPECT_FLOAT_EQ(panel->backgroundWithMask->Color().a, scale);

    const render::Vector4 last = panel->MaskCenter();
    scenes.Destroy(targetObject);
    loop.RunFrames(2);
    EXPECT_EQ(panel->MaskCenter(), last);
}

}  // namespace
