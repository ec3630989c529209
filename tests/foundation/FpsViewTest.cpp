// The shader property ids and the frame-rate overlay.
#include <gtest/gtest.h>

#include "foundation/engine/FpsView.hpp"
#include "foundation/engine/ShaderUtils.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Shader.hpp"
#include "platform/ui/Label.hpp"

namespace kq::lib::utils {
namespace {

// Zero is what the id getters hold before their first lookup, so a real id must differ from it.
// Each getter is checked through the shader's reverse lookup from id to name, which would expose
// two getters sharing one cache. The repeated call must give the same id, and so must a direct
// lookup of the name.
TEST(ShaderUtilsTest, EachGetterGivesTheIdOfItsOwnPropertyOnceLookedUp) {
    const int overlay = ShaderUtils::OverlayTex();
    const int highlight = ShaderUtils::HighlightColorId();
    EXPECT_NE(overlay, 0);
    EXPECT_NE(highlight, 0);
    EXPECT_NE(overlay, highlight);
    EXPECT_EQ(render::Shader::PropertyName(overlay), "_OverlayTex");
    EXPECT_EQ(render::Shader::PropertyName(highlight), "_HighlightColor");
    EXPECT_EQ(ShaderUtils::OverlayTex(), overlay);
    EXPECT_EQ(render::Shader::PropertyToID("_OverlayTex"), overlay);
    EXPECT_EQ(render::Shader::PropertyName(ShaderUtils::CoreColorPropertyId()), "_CausticColor");
    EXPECT_EQ(render::Shader::PropertyName(ShaderUtils::AnimDataPropertyId()), "_DataTex");
}

// GetProp works on an int owned by the caller: zero means not looked up yet, and the id found is
// written back into it.
TEST(ShaderUtilsTest, GetPropFillsTheCallersCacheOnlyWhenItIsZero) {
    int cached = 0;
    const int id = ShaderUtils::GetProp(cached, "_MyProperty");
    EXPECT_EQ(cached, id);
    EXPECT_EQ(render::Shader::PropertyName(id), "_MyProperty");
    // Any non-zero value counts as already cached, so 12345 comes back as it is, although it was
    // never looked up for this name.
    int preset = 12345;
    EXPECT_EQ(ShaderUtils::GetProp(preset, "_MyProperty"), 12345);
}

// Builds views in a loaded scene and feeds them frame times by hand, so no test depends on a real
// clock.
class FpsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    // The device facts are static and would otherwise carry a debug flag over into the next test.
    void TearDown() override { engine::Device::ResetFacts(); }

    // The facts must be set before the object is activated, because Awake decides from them
    // whether the view stays usable. Each call points fpsLabel and historyLabel at the labels of
    // the newest view.
    FpsView& MakeView(bool debugBuild) {
        engine::DeviceFacts facts;
        facts.IsDebugBuild = debugBuild;
        engine::Device::SetFacts(facts);
        auto& object = scenes.CreateObject("fps");
        object.SetActive(false);  // labels wired before the view wakes up
        fpsLabel = &scenes.CreateObject("fps text", object.GetTransform()).AddComponent<ui::Label>();
        historyLabel = &scenes.CreateObject("history text", object.GetTransform()).AddComponent<ui::Label>();
        auto& view = object.AddComponent<FpsView>();
        view.FPSText = fpsLabel;
        view.FPSHistoryText = historyLabel;
        object.SetActive(true);  // Awake
        return view;
    }
    // One second of `frames` equal frames.
    static void Second(FpsView& view, int frames) {
        // The extra microsecond keeps rounding from leaving the sum just short of a second. With
        // 28 frames the sum is about 1.000028, so the last frame closes the second and the count
        // is still 28.
        for (int i = 0; i < frames; ++i) view.CountFrame(1.0f / static_cast<float>(frames) + 1e-6f);
    }

    engine::FrameLoop loop;
    // Takes a reference to the loop, so it has to be declared after it.
    engine::SceneManager scenes{loop};
    ui::Label* fpsLabel = nullptr;
    ui::Label* historyLabel = nullptr;
};

// In both builds Awake switches the object off. The difference is that a debug view moves to the
// persistent scene, registers its object as the instance and can be switched on later.
TEST_F(FpsViewTest, ADebugBuildKeepsTheViewAcrossScenesInactiveUntilActivatedOtherBuildsSwitchItOff) {
    FpsView& debug = MakeView(true);
    EXPECT_TRUE(debug.IsFpsViewActive());
    EXPECT_FALSE(debug.GetGameObject().ActiveSelf());
    EXPECT_EQ(debug.GetGameObject().GetScene(), scenes.PersistentScene());
    EXPECT_EQ(FpsView::Instance(), &debug.GetGameObject());

    FpsView& release = MakeView(false);
    EXPECT_FALSE(release.IsFpsViewActive());
    EXPECT_FALSE(release.GetGameObject().ActiveSelf());
    EXPECT_NE(release.GetGameObject().GetScene(), scenes.PersistentScene());
    // Two seconds would be enough to close a count, so an empty label shows that the frame was
    // ignored.
    release.CountFrame(2.0f);
    EXPECT_EQ(fpsLabel->Text(), "") << "a switched-off view counts nothing";
}

TEST_F(FpsViewTest, TwentyEightFramesAreYellowTwentyNineGreen) {
    FpsView& view = MakeView(true);
    view.GetGameObject().SetActive(true);
    const struct {
        int frames;
        const char* text;
        engine::Color color;
    } cases[] = {{28, "28 fps", engine::Color::Yellow()}, {29, "29 fps", engine::Color::Green()},
                 {60, "60 fps", engine::Color::Green()}, {1, "1 fps", engine::Color::Yellow()}};
    // All cases run on one view, so the last one also shows the colour going back from green to
    // yellow.
    for (const auto& c : cases) {
        Second(view, c.frames);
        EXPECT_EQ(fpsLabel->Text(), c.text);
        EXPECT_EQ(fpsLabel->GetColor(), c.color) << c.frames;
    }
}

// Both completing seconds run at 90 frames to make them stand out. Had they been counted, the
// means would be (9 * 30 + 90) / 10 = 36 and 54 instead of 30 and 50.
TEST_F(FpsViewTest, TheSecondThatCompletesAHistoryEntryIsCountedInNoEntry) {
    FpsView& view = MakeView(true);
    view.GetGameObject().SetActive(true);
    // Seconds 1-9 feed the first entry and second 10 completes it; 11-19 feed the next, 20 completes it.
    for (int second = 1; second <= 20; ++second) Second(view, second % 10 == 0 ? 90 : (second < 10 ? 30 : 50));
    // The newest entry is at the front.
    ASSERT_EQ(view.FpsHistory(), (std::deque<float>{50.0f, 30.0f}));
    EXPECT_EQ(historyLabel->Text(), "history :  50 |  30 | ");
    EXPECT_TRUE(historyLabel->GetGameObject().ActiveSelf());
}

TEST_F(FpsViewTest, TheHistoryKeepsTheNewestFifteenIntegerMeans) {
    FpsView& view = MakeView(true);
    view.GetGameObject().SetActive(true);
    // Five odd seconds run at entry + 21 frames and four even ones at entry + 20, so the mean has
    // a fraction that the stored value must lose.
    for (int entry = 1; entry <= 17; ++entry) {
        // 9 counted seconds averaging entry + 20.5, truncated to entry + 20.
        for (int second = 1; second <= 9; ++second) Second(view, entry + 20 + (second % 2));
        // The tenth second closes the entry. At 5 frames it would drag the mean down visibly if it
        // were counted: for entry 1 from 21 to 19.
        Second(view, 5);
    }
    ASSERT_EQ(view.FpsHistory().size(), static_cast<size_t>(FpsView::MAX_FPS_HISTORY_SIZE));
    // Entry 17 gives 17 + 20 = 37 at the front. Entries 1 and 2 have dropped out, so the oldest
    // left is entry 3 with 23.
    EXPECT_EQ(view.FpsHistory().front(), 37.0f);
    EXPECT_EQ(view.FpsHistory().back(), 23.0f);
}

// MakeView is not used here because ShowFPSHistory has to be cleared before Awake runs. FPSText is
// left unassigned.
TEST_F(FpsViewTest, WithoutHistoryTheHistoryLabelIsHiddenAndEverySecondIsCollectedOnly) {
    engine::DeviceFacts facts;
    facts.IsDebugBuild = true;
    engine::Device::SetFacts(facts);
    auto& object = scenes.CreateObject("fps");
    object.SetActive(false);
    auto& history = scenes.CreateObject("history text", object.GetTransform()).AddComponent<ui::Label>();
    auto& view = object.AddComponent<FpsView>();
    view.FPSHistoryText = &history;
    view.ShowFPSHistory = false;
    object.SetActive(true);  // Awake: the view switches its object off
    object.SetActive(true);  // activated
    EXPECT_FALSE(history.GetGameObject().ActiveSelf());
    // Twelve seconds are more than the ten that complete an entry when the history is shown.
    for (int second = 1; second <= 12; ++second) Second(view, 30);
    EXPECT_TRUE(view.FpsHistory().empty());
}

}  // namespace
}  // namespace kq::lib::utils
