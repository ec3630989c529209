/*
 * Checks a hopper view's slot layouts, bubble counter, low-count warning and two-bubble swap, and
 * the defaults of its configuration. The fixture builds the view in a live scene on one frame
 * loop, which the scene manager and the tween manager share, so the swap advances only while a
 * test runs frames. Layout results are read back from the view's own position and scale lists and,
 * in places, from the slot objects as well. The configuration test at the end needs no scene and
 * reads its values straight from JSON.
 */
#include <gtest/gtest.h>

#include "foundation/serialization/JsonRecord.hpp"
#include "level/hopper/HopperView.hpp"
#include "platform/ui/Label.hpp"
#include "tests/level/HopperFixture.hpp"

namespace {

using engine::Vector3;
using kq::qb::bubbleshooter::HopperView;

class HopperViewTest : public ::testing::Test {
protected:
    HopperViewTest() {
        auto& root = hoppertest::OpenScene(loop, scenes).CreateObject("HopperView");
        // The template's members are set before the view wakes, as instantiation does.
        root.SetActive(false);
        view = &root.AddComponent<HopperView>();
        view->primarySlot = &scenes.CreateObject("primarySlot", root.GetTransform());
        view->secondarySlot = &scenes.CreateObject("secondarySlot", root.GetTransform());
        view->tertiarySlot = &scenes.CreateObject("tertiarySlot", root.GetTransform());
        view->quaternarySlot = &scenes.CreateObject("quaternarySlot", root.GetTransform());
        auto& labelObject = scenes.CreateObject("count", root.GetTransform());
        view->bubbleRemainingCountText = &labelObject.AddComponent<ui::Label>();
        view->bubbleRemainingCountObject = &labelObject;
        view->bubbleInfiniteRemaining = &scenes.CreateObject("infinite", root.GetTransform());
        // Each list gets one callback that counts its runs, so a test can tell a repeated run from
        // a single one.
        view->lowBubblesWarningEnable = {[this] { ++warningsOn; }};
        view->lowBubblesWarningDisable = {[this] { ++warningsOff; }};
        root.SetActive(true);
        // The offset keeps local and world coordinates apart: slot 0 sits at local y 1.5, so its
        // world y has to come out as -3 + 1.5 = -1.5.
        root.GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
        loop.RunFrame();
    }

    // Declared first because the tween and scene managers are constructed from it; members are
    // destroyed in reverse order, so the loop outlives both.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    HopperView* view = nullptr;
    int warningsOn = 0;
    int warningsOff = 0;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(HopperViewTest, TheDefaultLayoutsPutSlotZeroOnTopAndTheOthersRoundTheCircle) {
    view->SetActiveSlots(2);
    ASSERT_EQ(view->ActiveSlotsPosition().size(), 2u);
    ExpectNear(view->ActiveSlotsPosition()[0], {0.0f, 1.5f, 0.0f});
    ExpectNear(view->ActiveSlotsPosition()[1], {0.875f, -1.060f, 0.0f});
    ExpectNear(view->ActiveSlotsScale()[1], Vector3::One() * 0.6f);
    ExpectNear(view->ActiveSlotsScale()[0], Vector3::One());
    // The slot object must match the list, which shows that the layout was applied and not merely
    // computed.
    ExpectNear(view->secondarySlot->GetTransform().LocalPosition(), {0.875f, -1.060f, 0.0f});
    EXPECT_FALSE(view->tertiarySlot->ActiveSelf());
    ExpectNear(view->LauncherSlotWorldPosition(), {0.0f, -1.5f, 0.0f});

    // Three slots mirror slot 1; four stand on the axes pulled in by the scale difference (q = 1.3).
    ExpectNear(view->SlotPositions(3)[2], {-view->SlotPositions(3)[1].x, view->SlotPositions(3)[1].y, 0.0f});
    ExpectNear(view->SlotPositions(4)[2], {0.0f, -1.3f, 0.0f});
}

TEST_F(HopperViewTest, FiveSlotsOrTheSameCountChangeNothing) {
    view->SetActiveSlots(1);
    // The scale of 3 is a marker. A new layout pass would overwrite it, so finding 3 at the end
    // shows that neither the repeated count nor the 5 laid the slots out again.
    view->primarySlot->GetTransform().SetLocalScale(Vector3::One() * 3.0f);
    view->SetActiveSlots(1);
    view->SetActiveSlots(5);
    EXPECT_EQ(view->ActiveSlots(), 1);
    EXPECT_EQ(view->ActiveSlotsPosition().size(), 1u);
    EXPECT_FLOAT_EQ(view->primarySlot->GetTransform().LocalScale().x, 3.0f) << "not re-laid";
    EXPECT_FALSE(view->secondarySlot->ActiveSelf());
}

TEST_F(HopperViewTest, TheCountShowsDigitsOrTheUnlimitedMarkerAndTheWarningRunsItsList) {
    view->SetBubbleRemainingCount(12);
    EXPECT_EQ(view->bubbleRemainingCountText->Text(), "12");
    EXPECT_TRUE(view->bubbleRemainingCountObject->ActiveSelf());
    EXPECT_FALSE(view->bubbleInfiniteRemaining->ActiveSelf());
    view->SetBubbleRemainingCount(-1);
    EXPECT_FALSE(view->bubbleRemainingCountObject->ActiveSelf());
    EXPECT_TRUE(view->bubbleInfiniteRemaining->ActiveSelf());
    EXPECT_EQ(view->bubbleRemainingCountText->Text(), "12") << "the number is not rewritten";
    view->SetLowBubblesWarning(true);
    view->SetLowBubblesWarning(false);
    // The view does not compare with the previous state, so switching off twice runs the disable
    // list twice.
    view->SetLowBubblesWarning(false);
    EXPECT_EQ(warningsOn, 1);
    EXPECT_EQ(warningsOff, 2);
    view->SetVisibility(false);
    EXPECT_FALSE(view->IsVisible());
}

TEST_F(HopperViewTest, TheSwapCarriesEachBubbleToTheOtherSlotAndCompletesOnceOnTheGameClock) {
    view->SetActiveSlots(2);
    auto& a = scenes.CreateObject("a", view->GetTransform()).GetTransform();
    auto& b = scenes.CreateObject("b", view->GetTransform()).GetTransform();
    // Before the swap a stood in slot 1 and b in slot 0; after it a is the primary.
    a.SetLocalPosition(view->ActiveSlotsPosition()[1]);
    a.SetLocalScale(Vector3::One() * 0.6f);
    b.SetLocalPosition(view->ActiveSlotsPosition()[0]);
    int completions = 0;
    view->AnimSlotsScaling();
    // The order of the pair decides the destinations: the first bubble ends in slot 0 at scale 1,
    // the second in slot 1 at scale 0.6. During the turn the first hangs under the rotation root,
    // and it is back under the view at completion.
    view->AnimTwoBubblesRotation({&a, &b}, [&] { ++completions; });
    EXPECT_EQ(a.Parent(), view->TwoBubbleRotationRoot());
    loop.RunFrames(6);  // 0.1 s: half way, the bubbles have left their slots
    EXPECT_EQ(completions, 0);
    // The distance is squared, so 0.1 means that the bubble is more than about 0.32 units from its
    // slot.
    EXPECT_GT((a.Position() - view->GetTransform().TransformPoint(view->ActiveSlotsPosition()[1])).SqrMagnitude(), 0.1f);
    // With the first 6 this makes 16 frames, about 0.27 s, which is past the default duration of
    // 0.2 s.
    loop.RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a.Parent(), &view->GetTransform());
    ExpectNear(a.LocalPosition(), view->ActiveSlotsPosition()[0]);
    ExpectNear(b.LocalPosition(), view->ActiveSlotsPosition()[1]);
    ExpectNear(a.LocalScale(), Vector3::One());
    ExpectNear(b.LocalScale(), Vector3::One() * 0.6f);
    ExpectNear(view->secondarySlot->GetTransform().LocalScale(), Vector3::One() * 0.6f);
    // Another third of a second would expose a completion callback that runs again after the swap
    // is over.
    loop.RunFrames(20);
    EXPECT_EQ(completions, 1);
}

TEST_F(HopperViewTest, TheHalfTurnAboutThePivotLandsEachBubbleOnTheOtherSlot) {
    // Stopping half way is not possible from outside, so check the turn's end point directly: the
    // root's half turn maps slot 1 onto slot 0 in world space.
    view->SetActiveSlots(2);
    auto& probe = scenes.CreateObject("probe", view->GetTransform()).GetTransform();
    probe.SetLocalPosition(view->ActiveSlotsPosition()[1]);
    probe.SetParent(view->TwoBubbleRotationRoot(), true);
    // Setting the rotation directly leaves out the tween, so this checks the placing of the pivot
    // alone.
    view->TwoBubbleRotationRoot()->SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});
    ExpectNear(probe.Position(), view->GetTransform().TransformPoint(view->ActiveSlotsPosition()[0]));
}

}  // namespace

namespace {

TEST(HopperViewConfigurationTest, MissingFieldsKeepTheirDefaultsAndTheEasingIsReadByNumber) {
    const auto read = kq::lib::serialization::JsonRecord::FromJson<kq::qb::bubbleshooter::HopperViewConfiguration>(
        R"({"spriteRadius": 2.0, "twoBubblesRotationEasing": 5})");
    ASSERT_TRUE(read.has_value());
    const auto& config = *read;
    EXPECT_FLOAT_EQ(config.SpriteRadius(), 2.0f);
    // The easing is stored as a plain number, so renumbering the enum would change what existing
    // JSON means.
    EXPECT_EQ(config.TwoBubblesRotationEasing(), tween::Ease::OutQuad);
    EXPECT_FLOAT_EQ(config.Angle2Slots(), 40.0f);
    EXPECT_FLOAT_EQ(config.NonPrimaryScale(), 0.6f);
    EXPECT_FLOAT_EQ(config.TwoBubblesRotationDuration(), 0.2f);
    EXPECT_FLOAT_EQ(config.TwoBubblesRotationAngle(), 60.0f);
}

}  // namespace
