// The development-line list: only a debug build switches it on, a line is drawn over the scene by
// the cameras of its layer for one frame, and nothing is queued while it is off.
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "platform/engine/Device.hpp"
#include "platform/render/DebugLines.hpp"

namespace {

using engine::Color;
using engine::Vector3;
using namespace rendertest;

// The line list and the device facts are reached through static calls and outlive a single test,
// so TearDown puts both back, also after a failed assertion.
class DebugLinesTest : public ::testing::Test {
protected:
    // Copies the current facts and changes one field, which leaves the others as they were.
    void SetDebugBuild(bool debug) {
        auto facts = engine::Device::Facts();
        facts.IsDebugBuild = debug;
        engine::Device::SetFacts(facts);
    }
    void TearDown() override {
        render::DebugLines::Disable();
        engine::Device::ResetFacts();
    }
};

TEST_F(DebugLinesTest, OnlyADebugBuildSwitchesThemOnAndWhileOffNothingIsQueued) {
    struct Case {
        const char* what;
        bool debugBuild;
        bool on;
    };
    const Case cases[] = {{"a release build refuses", false, false}, {"a debug build switches them on", true, true}};
    for (const Case& c : cases) {
        // Each case starts switched off, so neither the state nor a queued line carries over from
        // the one before.
        render::DebugLines::Disable();
        SetDebugBuild(c.debugBuild);
        EXPECT_EQ(render::DebugLines::Enable(), c.on) << c.what;
        EXPECT_EQ(render::DebugLines::Enabled(), c.on) << c.what;
        render::DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, kRed, 0);
        EXPECT_EQ(render::DebugLines::Pending().size(), c.on ? 1u : 0u) << c.what;
    }
    // The last case left one line queued, so an empty list here shows that it was dropped.
    render::DebugLines::Disable();
    EXPECT_TRUE(render::DebugLines::Pending().empty()) << "switching off drops what was queued";
}

TEST_F(DebugLinesTest, ALineIsDrawnOverTheSceneByTheCamerasOfItsLayerForOneFrame) {
    // Has to come before Enable, which refuses unless the facts say debug build.
    SetDebugBuild(true);
    ASSERT_TRUE(render::DebugLines::Enable());
    RenderScene scene;
    scene.camera->SetBackgroundColor(kBlack);
    // Bit 0 alone admits layer 0; the line on layer 3 would need bit 3.
    scene.camera->SetCullingMask(1 << 0);
    scene.AddSprite({0, 0, -5}, kWhite, 4.0f);  // nearer the camera than the line, drawn beneath it
    render::DebugLines::DrawLine({-4, 0, 0}, {4, 0, 0}, kGreen, 0);   // across the middle
    render::DebugLines::DrawLine({0, -4, 0}, {0, -2.5f, 0}, kBlue, 0);  // a short upright one
    render::DebugLines::DrawLine({-4, 4, 0}, {4, 4, 0}, kRed, 3);     // a layer the camera does not draw
    render::DebugLines::DrawLine({-4, -4, -20}, {4, -4, -20}, kRed, 0);  // behind the camera
    scene.target->DrawFrame();
    // The lines last one frame, so every table probe reads this one captured image.
    const render::Texture2D frame = scene.target->ReadPixels();
    // Maps world units to pixels for a view from -5 to 5 at 10 pixels per unit, with rows counted
    // from the top: (0, -3) becomes pixel (50, 80).
    const auto at = [&frame](float x, float y) {
        return frame.GetPixel(static_cast<int>((x + 5.0f) * 10.0f), static_cast<int>((5.0f - y) * 10.0f));
    };
    struct Probe {
        const char* what;
        float x, y;
        Color seen;
    };
    // The sprite covers -2 to 2 on both axes. Probes at x = 3.9 or y = -3 therefore see a line
    // against the background, while those at x = 0.5, y = 0 and y = 1 compare line and sprite.
    const Probe probes[] = {
        {"the line's start", -3.9f, 0, kGreen},
        {"the line over the sprite", 0.5f, 0, kGreen},
        {"the line's end", 3.9f, 0, kGreen},
        {"the sprite beside the line", 0.5f, 1.0f, kWhite},
        {"past the line's end", 4.6f, 0, kBlack},
        {"the upright line", 0, -3, kBlue},
        {"beside the upright line", 0.5f, -3, kBlack},
        {"above the upright line's end", 0, -1.5f, kWhite},
        {"a layer the camera does not draw", 0, 4, kBlack},
        {"behind the camera", 2, -4, kBlack},
    };
    for (const Probe& p : probes) ExpectColor(at(p.x, p.y), p.seen, p.what);
    EXPECT_TRUE(render::DebugLines::Pending().empty()) << "a frame drops its lines";
    // The same point was green in the captured frame and lies outside the sprite, so black means
    // the line is gone.
    ExpectColor(scene.Probe(-3.9f, 0), kBlack, "the next frame has no line");
}

}  // namespace
