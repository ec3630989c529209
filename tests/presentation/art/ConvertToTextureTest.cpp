// A render texture copied into a new texture: the format table, the mip levels, the drawn pixels,
// and the render texture that was active before being active again afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Log.hpp"
#include "presentation/art/ToolsExtensions.hpp"
#include "tests/platform/render/RenderFixture.hpp"

namespace {

using kq::lib::tools::Extensions;
using render::RenderTextureFormat;
using render::TextureFormat;
using namespace rendertest;

// The descriptor holds the format as a plain integer, hence the cast.
std::shared_ptr<render::RenderTexture> MakeTarget(int width, int height, RenderTextureFormat format, bool mipMaps = false) {
    render::RenderTextureDescriptor descriptor;
    descriptor.format = static_cast<int>(format);
    descriptor.mipMaps = mipMaps;
    return std::make_shared<render::RenderTexture>(width, height, descriptor);
}

class ConvertToTextureTest : public ::testing::Test {
protected:
    // The active render texture is static state, so it is cleared here to let each test start with
    // none active.
    void TearDown() override { render::RenderTexture::SetActive(nullptr); }
};

TEST_F(ConvertToTextureTest, EachRenderTextureFormatBecomesItsTextureFormatOrIsRefused) {
    // In rows that do not convert, `to` and `logged` are only fillers: the loop leaves such a row
    // before reading them.
    struct Case {
        RenderTextureFormat from;
        bool converts;
        TextureFormat to;
        const char* logged;
    };
    const Case cases[] = {
        {RenderTextureFormat::ARGB32, true, TextureFormat::ARGB32, "Convert ARGB32 to ARGB32"},
        {RenderTextureFormat::ARGBHalf, true, TextureFormat::RGBAHalf, "Convert ARGBHalf to RGBAHalf"},
        {RenderTextureFormat::ARGBFloat, true, TextureFormat::RGBAFloat, "Convert ARGBFloat to RGBAFloat"},
        {RenderTextureFormat::Depth, false, TextureFormat::ARGB32, ""},
        {RenderTextureFormat::RGB565, false, TextureFormat::ARGB32, ""},
        {RenderTextureFormat::DefaultHDR, false, TextureFormat::ARGB32, ""},
        {RenderTextureFormat::R8, false, TextureFormat::ARGB32, ""},
    };
    // Something else is being read back while the tool runs: it must be active again after.
    const auto before = MakeTarget(4, 4, RenderTextureFormat::ARGB32);
    for (const Case& c : cases) {
        const std::string what = render::RenderTextureFormatName(static_cast<int>(c.from));
        SCOPED_TRACE(what);
        // Set again for each row, so that a row which failed to restore it cannot affect the next.
        render::RenderTexture::SetActive(before);
        // Width and height differ, so swapping them would show in the size checks.
        const auto rt = MakeTarget(24, 10, c.from);
        // A new sink for each row, so the entries counted below come from this conversion alone.
        engine::CaptureLogSink log;
        if (!c.converts) {
            // The refusal has to come before anything is logged and must leave the active render
            // texture as it was.
            EXPECT_THROW(Extensions::ConvertToTexture(rt), std::out_of_range);
            EXPECT_EQ(log.Entries().size(), 0u) << "nothing is converted, nothing logged";
            EXPECT_EQ(render::RenderTexture::Active(), before);
            continue;
        }
        const auto texture = Extensions::ConvertToTexture(rt);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Format(), c.to);
        EXPECT_EQ(texture->Width(), 24);
        EXPECT_EQ(texture->Height(), 10);
        EXPECT_EQ(texture->MipmapCount(), 1) << "the render texture has no mip levels";
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Info));
        EXPECT_EQ(render::RenderTexture::Active(), before) << "the earlier render texture is active again";
    }
    render::RenderTexture::SetActive(nullptr);
    Extensions::ConvertToTexture(MakeTarget(3, 3, RenderTextureFormat::ARGB32));
    EXPECT_EQ(render::RenderTexture::Active(), nullptr) << "none active before, none after";
    // A null render texture is refused with the same exception type as a format that has no match.
    EXPECT_THROW(Extensions::ConvertToTexture(nullptr), std::out_of_range);
}

TEST_F(ConvertToTextureTest, MipLevelsFollowTheRenderTexture) {
    struct Case {
        int width, height;
        bool mipMaps;
        int levels;
    };
    // The levels halve each side, rounding down but not below 1, until both are 1. 64 x 32 gives
    // widths 64, 32, 16, 8, 4, 2, 1, so 7 levels; 5 x 3 goes to 2 x 1 and then 1 x 1, so 3.
    const Case cases[] = {{64, 32, true, 7}, {64, 32, false, 1}, {5, 3, true, 3}, {1, 1, true, 1}};
    for (const Case& c : cases) {
        const auto texture = Extensions::ConvertToTexture(MakeTarget(c.width, c.height, RenderTextureFormat::ARGB32, c.mipMaps));
        EXPECT_EQ(texture->MipmapCount(), c.levels) << c.width << " x " << c.height << (c.mipMaps ? " with" : " without");
    }
}

TEST_F(ConvertToTextureTest, TheTextureHoldsWhatACameraDrewIntoTheRenderTexture) {
    RenderScene scene;
    // The scene's own camera sees only layer 0, so the sprite on layer 5 is drawn by the second
    // camera alone.
    scene.camera->SetCullingMask(1 << 0);
    auto& offscreen = scene.AddCamera("toTexture", -1.0f, 1 << 5);
    offscreen.SetClearFlags(render::CameraClearFlags::SolidColor);
    offscreen.SetBackgroundColor(kBlue);
    const auto rt = MakeTarget(20, 20, RenderTextureFormat::ARGBFloat);
    // From here on the camera draws into the render texture instead of the scene's target.
    offscreen.SetTargetTexture(rt);
    auto& sprite = scene.AddSprite({0, 0, 0}, kGreen, 2.0f, 5);  // the centre 4 x 4 texels
    // The frame must be drawn before the conversion, which copies whatever the render texture
    // holds at that moment.
    scene.target->DrawFrame();

    const auto texture = Extensions::ConvertToTexture(rt);
    // The sprite covers texels 8 to 11 each way, so (10, 10) lies inside it, while (18, 10) is on
    // the same row but outside.
    ExpectColor(texture->GetPixel(10, 10), kGreen, "centre");
    ExpectColor(texture->GetPixel(1, 1), kBlue, "corner: the camera's clear colour");
    ExpectColor(texture->GetPixel(18, 10), kBlue, "right of the sprite");
    // A copy: what the camera draws next does not change it.
    sprite.SetColor(kRed);
    scene.target->DrawFrame();
    // Checked first, because the copy staying green proves nothing unless the render texture
    // really changed.
    ExpectColor(rt->Pixels()->GetPixel(10, 10), kRed, "the render texture has the new frame");
    ExpectColor(texture->GetPixel(10, 10), kGreen, "the copy keeps the frame it was made from");
}

TEST_F(ConvertToTextureTest, ReadingBackWithNothingActiveFailsAndLeavesTheTexture) {
    render::Texture2D texture(2, 2);
    texture.SetPixel(0, 0, kRed);
    engine::CaptureLogSink log;
    // Nothing is active at this point, so there is no source to read: the call returns false, logs
    // one error and writes no pixel.
    EXPECT_FALSE(texture.ReadPixels(0, 0, 2, 2, 0, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    ExpectColor(texture.GetPixel(0, 0), kRed, "unchanged");
    // A block reaching past either texture copies only what both hold.
    const auto source = MakeTarget(3, 3, RenderTextureFormat::ARGB32);
    source->Pixels()->SetPixel(2, 2, kGreen);
    // This texel lies outside the block read below, which starts at (1, 1), so its blue must not
    // appear in the texture.
    source->Pixels()->SetPixel(0, 0, kBlue);
    render::RenderTexture::SetActive(source);
    // The 5 x 5 block starts at (1, 1), where the 3 x 3 source has only 2 x 2 texels left. That
    // also just fills the 2 x 2 texture, and the call still counts as a success.
    EXPECT_TRUE(texture.ReadPixels(1, 1, 5, 5, 0, 0));
    ExpectColor(texture.GetPixel(1, 1), kGreen, "source (2, 2) lands at (1, 1)");
    // This texel was red until now, so black shows that it was overwritten by a source texel that
    // had never been set.
    ExpectColor(texture.GetPixel(0, 0), kBlack, "source (1, 1) is transparent black");
}

}  // namespace
