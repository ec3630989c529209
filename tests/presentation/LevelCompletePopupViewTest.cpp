/*
 * Switches one popup object on and off on a simulated frame loop and checks the alpha and scale of
 * its images and its end callback. The fixture builds the popup inactive, so a test starts the
 * timeline by activating it. Time passes only through RunSeconds, which drives the loop that the
 * tweens also run on. The finished counter keeps its value between runs until a test resets it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "presentation/scene/LevelCompletePopupView.hpp"

namespace {

using kq::qb::bubbleshooter::LevelCompletePopupView;

// Frames of 1/60 s; the popup's defaults: wait 1, fade in 0.7 (scale in 0.35), wait 2, fade out 0.7.
class LevelCompletePopupViewTest : public ::testing::Test {
protected:
    LevelCompletePopupViewTest() {
        scenes.RegisterScene("popup", 1, {});
        scenes.LoadScene("popup");
        loop.RunFrame();
        popupObject = &scenes.CreateObject("LevelCompletePopup");
        // Inactive before the view is added, so the timeline starts with a test's own activation
        // and not during setup.
        popupObject->SetActive(false);
        for (const char* name : {"Stars", "Banner"}) {
            auto& child = scenes.CreateObject(name);
            child.GetTransform().SetParent(&popupObject->GetTransform(), false);
            auto& image = child.AddComponent<ui::Image>();
            image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
            images.push_back(&image);
        }
        popup = &popupObject->AddComponent<LevelCompletePopupView>();
        popup->fadeImages = images;
        popup->OnAnimationFinished = [this] { ++finished; };
    }

    // Rounds to the nearest whole frame, since a plain cast would lose one when the product falls
    // just below a whole number.
    void RunSeconds(float seconds) { loop.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    float Alpha(int i) const { return images[static_cast<std::size_t>(i)]->Color().a; }
    float Scale(int i) const { return images[static_cast<std::size_t>(i)]->GetTransform().LocalScale().x; }

    // Declared first because tweens and scenes take a reference to it, and members are destroyed
    // in reverse order, so it also outlives them.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    engine::GameObject* popupObject = nullptr;
    std::vector<ui::Image*> images;
    LevelCompletePopupView* popup = nullptr;
    int finished = 0;
};

TEST_F(LevelCompletePopupViewTest, DefaultsAreTheAuthoredTimings) {
    const LevelCompletePopupView fresh;
    EXPECT_FLOAT_EQ(fresh.fadeInDelay, 1.0f);
    EXPECT_FLOAT_EQ(fresh.fadeInTime, 0.7f);
    EXPECT_FLOAT_EQ(fresh.fadeOutDelay, 2.0f);
    EXPECT_FLOAT_EQ(fresh.fadeOutTime, 0.7f);
    EXPECT_FLOAT_EQ(fresh.timeScale, 1.0f);
}

// The images over one enable, sampled at moments of the default timeline (with a speed factor the
// same moments come sooner); the colour's RGB is never touched.
TEST_F(LevelCompletePopupViewTest, ImagesFadeAndScaleInHoldAndFadeOutOnEveryEnable) {
    struct Sample {
        float at;  // seconds of the default timeline since the enable
        float alphaMin, alphaMax, scaleMin, scaleMax;
        int finished;
    };
    // With the defaults, the fade in runs from 1.0 to 1.7 with full scale from 1.35, and the fade
    // out from 3.7 to 4.4. The samples lie just beside those edges, and the two taken during a
    // fade allow a range of alpha, so the easing curve is not fixed.
    const std::vector<Sample> samples = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0},      // invisible at once
        {0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 0},      // still waiting
        {1.4f, 0.3f, 0.9f, 1.0f, 1.0f, 0},     // fading in, already full size
        {2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0},      // held
        {3.6f, 1.0f, 1.0f, 1.0f, 1.0f, 0},      // still held
        {4.1f, 0.1f, 0.8f, 0.0f, 0.0f, 0},     // fading out, already shrunk away
        {4.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1},      // ended once
    };
    for (const float speed : {1.0f, 2.0f, 0.0f}) {  // 0: no speed factor, played at 1
        SCOPED_TRACE(speed);
        // After the first pass the popup is still active, so it must go off for the next
        // activation to count as an enable.
        popupObject->SetActive(false);
        finished = 0;
        popup->timeScale = speed;
        popupObject->SetActive(true);
        const float factor = speed > 0.0f ? speed : 1.0f;
        float elapsed = 0.0f;
        for (const auto& s : samples) {
            // Moves on by the difference to the last sample: from 0.9 to 1.4 takes 30 frames at
            // speed 1 and 15 at speed 2. The first sample runs no frame, so it sees what the
            // enable itself sets.
            RunSeconds((s.at - elapsed) / factor);
            elapsed = s.at;
            for (int i = 0; i < 2; ++i) {
                EXPECT_GE(Alpha(i), s.alphaMin - 1e-4f) << "at " << s.at;
                EXPECT_LE(Alpha(i), s.alphaMax + 1e-4f) << "at " << s.at;
                EXPECT_GE(Scale(i), s.scaleMin - 1e-4f) << "at " << s.at;
                EXPECT_LE(Scale(i), s.scaleMax + 1e-4f) << "at " << s.at;
                EXPECT_FLOAT_EQ(images[static_cast<std::size_t>(i)]->Color().g, 0.4f);
            }
            EXPECT_EQ(finished, s.finished) << "at " << s.at;
        }
    }
}

TEST_F(LevelCompletePopupViewTest, DisablingMidwayStopsWithoutFinishingAndReEnablingStartsOver) {
    popupObject->SetActive(true);
    RunSeconds(2.0f);  // fully shown
    ASSERT_FLOAT_EQ(Alpha(0), 1.0f);
    popupObject->SetActive(false);
    // Longer than the whole 4.4 s timeline, so a run that kept going would have reported its end.
    RunSeconds(5.0f);
    EXPECT_EQ(finished, 0) << "a stopped run reported its end";
    EXPECT_TRUE(popup->Sequence().IsNone() || !popup->Sequence().IsActive());

    popupObject->SetActive(true);
    // No frame has run since the enable, so the reset has to happen within it.
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f) << "the second run did not start from invisible images";
    EXPECT_FLOAT_EQ(Scale(1), 0.0f);
    RunSeconds(4.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(Alpha(1), 0.0f);
}

}  // namespace
