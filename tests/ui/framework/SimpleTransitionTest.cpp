/*
 * Checks the panel slide, the view that shows and hides through it, and the colour fades that can
 * share one image. Panel supplies a frame loop, a scene and one object with a slide on it; the
 * tests advance time by running whole frames, 15 of which make 0.25 seconds. A slide has to be
 * initialized before it takes requests, so most tests call Ready first.
 */
#include <gtest/gtest.h>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "ui/framework/SimpleTransition.hpp"

namespace {

namespace fw = qb::ui::framework;

struct Panel {
    Panel() {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        object = &scenes.CreateObject("panel");
        rect = &object->AddComponent<ui::RectTransform>();
        rect->SetAnchoredPosition({10.0f, 20.0f});
        slide = &object->AddComponent<fw::SimpleTransition>();
        // The hidden place is the visible one plus this delta: (10, 20) + (0, -300) = (10, -280),
        // the position the tests look for.
        slide->hiddenDelta = {0.0f, -300.0f};
        slide->showDuration = slide->hideDuration = 0.25f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Two frames are needed: the slide starts in the first and is set up at the end of the second.
    // The method returns void because ASSERT_TRUE can only be used in such a function.
    void Ready() {
        Frames(2);
        ASSERT_TRUE(slide->Initialized());
    }
    // The loop is declared before the scenes and the tweens, which take it by reference; members
    // are built in this order and destroyed in reverse, so it outlives both.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    engine::GameObject* object = nullptr;
    ui::RectTransform* rect = nullptr;
    fw::SimpleTransition* slide = nullptr;
};

TEST(SimpleTransition, IsSetUpAtTheEndOfTheFrameAfterItStartsAndDropsEarlierRequests) {
    Panel p;
    int completions = 0;
    engine::CaptureLogSink log;
    p.slide->Show([&] { ++completions; });
    p.slide->Hide([&] { ++completions; }, false);
    p.Frames(1);  // it starts here
    EXPECT_FALSE(p.slide->Initialized());
    p.slide->Hide([&] { ++completions; }, true);
    EXPECT_EQ(completions, 0) << "dropped requests call nothing back";
    EXPECT_TRUE(log.Contains("panel can't perform SimpleTransition before being initialized.", engine::LogLevel::Warning));
    p.rect->SetAnchoredPosition({30.0f, 40.0f});  // where it stands at the set-up counts
    p.Frames(1);
    ASSERT_TRUE(p.slide->Initialized());
    EXPECT_TRUE(p.slide->IsVisible());
    EXPECT_EQ(p.slide->VisiblePosition(), (engine::Vector2{30.0f, 40.0f}));

    Panel hidden;
    // Set before any frame runs, since the slide reads it during its set-up. The panel then ends
    // up inactive at 20 - 300 = -280 with no slide to watch.
    hidden.slide->hideOnAwake = true;
    hidden.Ready();
    EXPECT_FALSE(hidden.object->ActiveSelf());
    EXPECT_FALSE(hidden.slide->IsVisible());
    EXPECT_EQ(hidden.rect->AnchoredPosition(), (engine::Vector2{10.0f, -280.0f}));
}

TEST(SimpleTransition, SlidesOutAndInAndANewRequestCompletesTheRunningSlideFirst) {
    Panel p;
    p.Ready();
    std::vector<std::string> calls;
    p.slide->Hide([&] { calls.push_back("hidden"); }, false);
    EXPECT_TRUE(p.slide->IsTweening());
    p.Frames(7);  // about half-way
    EXPECT_LT(p.rect->AnchoredPosition().y, 0.0f);
    EXPECT_GT(p.rect->AnchoredPosition().y, -280.0f);
    EXPECT_TRUE(calls.empty());
    // A show during the hide: the hide ends at once (completion, deactivation), then the show
    // starts from the hidden place.
    bool wasInactive = false;
    // The running hide is finished inside this call: its callback runs, the panel jumps to -280
    // and is switched off, then on again for the show. That is why "hidden" is in the list before
    // another frame has run.
    p.slide->Show([&] { calls.push_back("shown"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden"}));
    wasInactive = !p.object->ActiveSelf();
    EXPECT_FALSE(wasInactive) << "active again for the show";
    EXPECT_EQ(p.rect->AnchoredPosition(), (engine::Vector2{10.0f, -280.0f}));
    // A slide of 0.25 seconds takes 15 frames; the sixteenth leaves room for rounding.
    p.Frames(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_EQ(p.rect->AnchoredPosition(), (engine::Vector2{10.0f, 20.0f}));
    EXPECT_FALSE(p.slide->IsTweening());

    // A show of a visible panel and a hide of a hidden one complete at once.
    p.slide->Show([&] { calls.push_back("already shown"); });
    // The last argument asks for a hide without a slide, so the object is inactive as soon as the
    // call returns.
    p.slide->Hide([&] { calls.push_back("hidden at once"); }, true);
    EXPECT_FALSE(p.object->ActiveSelf());
    p.slide->Hide([&] { calls.push_back("already hidden"); }, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden", "shown", "already shown", "hidden at once", "already hidden"}));
}

TEST(BaseView, ShowsAndHidesThroughItsTransitionOnlyFromTheOtherState) {
    Panel p;
    auto& view = p.object->AddComponent<fw::BaseView>();
    view.SetTransition(p.slide);
    p.Ready();
    int shown = 0, hidden = 0;
    view.Show([&] { ++shown; });
    p.Frames(20);
    // This differs from the slide, which does call back when it is already in the wanted state.
    // Code that waits for a view's callback must know that a needless request brings none.
    EXPECT_EQ(shown, 0) << "a visible view does nothing and calls nothing back";
    view.Hide([&] { ++hidden; });
    p.Frames(20);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(p.object->ActiveSelf());
    view.Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1) << "a hidden view does nothing";
    view.Show([&] { ++shown; });
    p.Frames(20);
    EXPECT_EQ(shown, 1);
    view.SetInactive(true);
    EXPECT_FALSE(p.object->ActiveSelf()) << "inactive hides the object at once";
    view.Show([&] { ++shown; });
    p.Frames(20);
    EXPECT_EQ(shown, 1) << "an inactive view is not shown";
    view.SetInactive(false);
    EXPECT_FALSE(p.object->ActiveSelf()) << "clearing the flag shows nothing";
}

TEST(DoBlendableFade, TwoFadesOnOneImageCombineAndEachEndsOnItsStartColour) {
    Panel p;
    auto& image = p.object->AddComponent<ui::Image>();
    image.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    auto& redOut = p.object->AddComponent<fw::DoBlendableFade>();
    redOut.image = engine::ObjectRef<ui::Image>(&image);
    // Linear easing makes the share of the time equal the share of the change, which the half-way
    // numbers below rely on.
    redOut.easing = tween::Ease::Linear;
    redOut.duration = 0.5f;
    redOut.targetColor = {0.0f, 1.0f, 1.0f, 1.0f};
    redOut.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    auto& fadeOut = p.object->AddComponent<fw::DoBlendableFade>();
    fadeOut.image = redOut.image;
    fadeOut.easing = tween::Ease::Linear;
    fadeOut.duration = 1.0f;
    fadeOut.targetColor = {1.0f, 1.0f, 1.0f, 0.0f};
    // This start colour differs from the image's white, so the last check can tell ending on
    // startColor from returning to the colour the image had before.
    fadeOut.startColor = {0.2f, 0.2f, 0.2f, 1.0f};
    redOut.Do();
    fadeOut.Do();
    // Red has run 0.25 of 0.5 seconds, so 1 falls to 0.5; alpha has run 0.25 of 1 second, so 1
    // falls to 0.75. Each fade leaves the other's channel alone because its target there equals
    // the image's colour.
    p.Frames(15);  // 0.25 s
    EXPECT_NEAR(image.Color().r, 0.5f, 0.05f) << "the red fade half-way";
    EXPECT_NEAR(image.Color().a, 0.75f, 0.05f) << "the alpha fade a quarter of the way, added to it";
    // Now 35 frames, about 0.58 seconds: the red fade is over while the alpha fade still runs.
    p.Frames(20);
    EXPECT_FLOAT_EQ(image.Color().r, 1.0f) << "the red fade ended on its start colour";
    p.Frames(30);
    EXPECT_EQ(image.Color(), (engine::Color{0.2f, 0.2f, 0.2f, 1.0f}));
}

}  // namespace
