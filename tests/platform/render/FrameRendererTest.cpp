/*
 * Draws small scenes into an offscreen target and compares chosen pixels with the colours that
 * sorting, blending, layers, fog and materials should give. The scene tests add sprites or cameras
 * and call Probe, which draws a new frame and returns the pixel at a world point. The view spans
 * 10 units at 10 pixels a unit; world y grows upwards while pixel rows count downwards. Shader
 * globals, fog settings and the list of UI layers are static state, outside the scene objects. The
 * last tests use a UI layer and a target of their own, checking draw counts as well as pixels.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <new>

#include "RenderFixture.hpp"
#include "platform/engine/Time.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/UiLayer.hpp"

namespace {

using engine::Color;
using engine::Vector3;
using namespace rendertest;

TEST(FrameRenderer, ProjectsEachSpriteToItsPixelsAndLeavesTheRestCleared) {
    struct Case {
        Vector3 position;
        float probeX, probeY;
        bool covered;
    };
    // A sprite without a given size is 2 units wide, so it reaches 1 unit from its position: 0.9
    // is covered and 1.2 is not. The camera stands at z = -10 and looks towards greater z, which
    // puts z = -20 behind it.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, true},          // centre
        {{0, 0, 0}, 0.9f, 0.9f, true},    // inside the 2 x 2 square
        {{0, 0, 0}, 1.2f, 0, false},      // just right of it
        {{-4, 3, 0}, -4, 3, true},        // upper left: y grows upwards
        {{-4, 3, 0}, -4, -3, false},      // its mirror in y is not drawn
        {{3, -2, 5}, 3, -2, true},        // farther away, same place (orthographic)
        {{0, 0, -20}, 0, 0, false},       // behind the camera
    };
    for (const Case& c : cases) {
        RenderScene scene;
        scene.camera->SetBackgroundColor(kBlack);
        scene.AddSprite(c.position, kRed);
        ExpectColor(scene.Probe(c.probeX, c.probeY), c.covered ? kRed : kBlack,
                    "sprite at " + std::to_string(c.position.x) + "," + std::to_string(c.position.y));
    }
}

// With the camera at z = -10, the smaller z is the nearer one: z = -1 is 9 units away and z = 1 is
// 11. Distance decides between equal sorting orders only, so in the first case red at order 1
// covers green although green is 5 units nearer.
TEST(FrameRenderer, DrawsBySortingOrderThenFartherFirstThenCameraDepth) {
    struct Case {
        const char* what;
        int orderA;
        float zA;
        int orderB;
        float zB;
        Color seen;
    };
    // A is red, B is green, both over the probed point.
    const Case cases[] = {
        {"a higher sorting order is drawn later", 1, 0, 0, -5, kRed},
        {"the same order: the nearer is drawn later", 0, -1, 0, 1, kRed},
        {"the same order: the nearer is drawn later (other way)", 0, 2, 0, -2, kGreen},
        {"sorting order wins over distance", 0, -5, 1, 5, kGreen},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        // Red is added first in each case, so red showing in the first two cases can't come from
        // the order of adding.
        scene.AddSprite({0, 0, c.zA}, kRed).SetSortingOrder(c.orderA);
        scene.AddSprite({0, 0, c.zB}, kGreen).SetSortingOrder(c.orderB);
        ExpectColor(scene.Probe(0, 0), c.seen, c.what);
    }
    // A camera of higher depth draws after the others, whatever its renderers' order.
    RenderScene scene;
    // The masks split the layers so that each sprite belongs to one camera. The orders 100 and
    // -100 would put red on top if they were compared across cameras; blue on top shows that
    // camera depth is settled first.
    scene.camera->SetCullingMask(1 << 0);
    scene.AddCamera("later", 1.0f, 1 << 2);
    scene.AddSprite({0, 0, 0}, kRed, 2.0f, 0).SetSortingOrder(100);
    scene.AddSprite({0, 0, 0}, kBlue, 2.0f, 2).SetSortingOrder(-100);
    ExpectColor(scene.Probe(0, 0), kBlue, "the later camera draws over the earlier");
}

TEST(FrameRenderer, ReadsValuesFromTheBlockOverTheMaterialOverTheDefaultAndGlobals) {
    const int colorId = render::Shader::PropertyToID("_Color");
    struct Case {
        const char* what;
        bool global, material, block;
        Color seen;
    };
    // Global blue, material green, block red; the sprite's own colour is white.
    const Case cases[] = {
        {"nothing set: the program's default (white)", false, false, false, kWhite},
        {"only the global", true, false, false, kBlue},
        {"material over global", true, true, false, kGreen},
        {"block over material", true, true, true, kRed},
        {"block without material", false, false, true, kRed},
    };
    // The case with nothing set runs before a case has set the global, so its white can't be
    // affected by a value left in the static globals. Each later case adds a source that must hide
    // the ones below it.
    for (const Case& c : cases) {
        RenderScene scene;
        if (c.global) render::ShaderGlobals::SetGlobalColor(colorId, kBlue);
        auto& sprite = scene.AddSprite({0, 0, 0}, kWhite);
        if (c.material) {
            auto material = std::make_shared<render::Material>(render::ProgramId::Sprite);
            material->Values().SetColor(colorId, kGreen);
            sprite.SetSharedMaterial(material);
        }
        if (c.block) {
            render::MaterialPropertyBlock block;
            block.SetColor(colorId, kRed);
            sprite.SetPropertyBlock(block);
        }
        ExpectColor(scene.Probe(0, 0), c.seen, c.what);
    }
}

TEST(FrameRenderer, SetsTheGameTimeAsTheTimeGlobalOfEveryFrame) {
    RenderScene scene;
    // At a game time of zero, a vector of zeros would pass both checks below, so frames are run
    // first to let the clock move on. The global is then read back after a draw, since it is the
    // drawing of a frame that sets it.
    scene.loop.RunFrames(30);
    scene.target->DrawFrame();
    const auto time = render::ShaderGlobals::GetGlobalVector(render::Shader::PropertyToID("_Time"));
    ASSERT_TRUE(time.has_value());
    EXPECT_NEAR(time->y, engine::Time::GameTime(), 1e-4);
    EXPECT_NEAR(time->x, engine::Time::GameTime() / 20.0, 1e-4);
}

TEST(FrameRenderer, CamerasDrawOnlyTheLayersOfTheirCullingMask) {
    struct Case {
        int mask;
        int layer;
        bool drawn;
    };
    // A layer is drawn when the mask has the bit of its number. -1 has each bit set, 1 << 4 lacks
    // bit 3, and (1 << 3) | 1 is 9, which holds bits 0 and 3 and so draws layer 0. A mask of 0
    // draws nothing.
    const Case cases[] = {{-1, 3, true}, {1 << 3, 3, true}, {1 << 4, 3, false}, {0, 0, false}, {(1 << 3) | 1, 0, true}};
    for (const Case& c : cases) {
        RenderScene scene;
        scene.camera->SetCullingMask(c.mask);
        scene.AddSprite({0, 0, 0}, kRed, 2.0f, c.layer);
        ExpectColor(scene.Probe(0, 0), c.drawn ? kRed : kBlack,
                    "mask " + std::to_string(c.mask) + " layer " + std::to_string(c.layer));
    }
}

// Multiplies everything its camera drew by a colour.
class HalfDim final : public render::IPostEffect {
public:
    // Multiply scales what is already in the picture: white 1.0 becomes 0.5 and black stays 0. The
    // material and the block are locals and the block is passed by pointer, so that pointer must
    // not be used once this method has returned.
    void OnRenderImage(render::Camera&, render::PostEffectPass& pass) override {
        render::Material dimming(render::ProgramId::Dimming, render::BlendMode::Multiply);
        render::MaterialPropertyBlock block;
        block.SetColor(render::Shader::PropertyToID("_DimmingColor"), {0.5f, 0.5f, 0.5f, 1.0f});
        pass.Blit(dimming, &block);
    }
};

TEST(FrameRenderer, APostEffectDimsItsCameraButNotTheOverlayDrawnAfter) {
    RenderScene scene;
    HalfDim dim;
    scene.camera->SetCullingMask(1 << 0);
    scene.camera->AddPostEffect(dim);
    // The overlay camera has the higher depth and draws layer 8 after the first camera has
    // finished, its effect included. If both sprites were on layer 0, the effect would dim both.
    scene.AddCamera("overlay", 1.0f, 1 << 8);
    scene.AddSprite({-2, 0, 0}, kWhite, 2.0f, 0);
    scene.AddSprite({2, 0, 0}, kWhite, 2.0f, 8);
    ExpectColor(scene.Probe(-2, 0), {0.5f, 0.5f, 0.5f, 1}, "the dimmed camera's sprite");
    ExpectColor(scene.Probe(2, 0), kWhite, "the overlay stays bright");
    ExpectColor(scene.Probe(0, 4), kBlack, "black stays black");
}

TEST(FrameRenderer, AnAlmostTransparentSpriteLeavesThePictureAsItWas) {
    struct Case {
        float alpha;
        Color seen;
    };
    // Colours are stored in 8 bits, so 0.001 * 255 is about 0.26, less than half a step, and the
    // black stays as it was. At 0.5 the red is halved over black while the picture's own alpha is
    // expected to stay 1.
    const Case cases[] = {{0.001f, kBlack}, {0.0f, kBlack}, {0.5f, {0.5f, 0, 0, 1}}, {1.0f, kRed}};
    for (const Case& c : cases) {
        RenderScene scene;
        scene.AddSprite({0, 0, 0}, {1, 0, 0, c.alpha});
        ExpectColor(scene.Probe(0, 0), c.seen, "alpha " + std::to_string(c.alpha));
    }
}

TEST(FrameRenderer, ACameraWithATargetTextureDrawsThereAndReadsItBack) {
    RenderScene scene;
    scene.camera->SetCullingMask(1 << 0);
    // Depth -1 puts this camera before the main one, so the texture is already drawn when the main
    // camera shows it in the second half of the test. Layer 5 is in this camera's mask alone,
    // which keeps the green sprite out of the frame.
    auto& offscreen = scene.AddCamera("toTexture", -1.0f, 1 << 5);
    offscreen.SetClearFlags(render::CameraClearFlags::SolidColor);
    offscreen.SetBackgroundColor(kBlue);
    auto texture = std::make_shared<render::RenderTexture>(20, 20);
    offscreen.SetTargetTexture(texture);
    scene.AddSprite({0, 0, 0}, kGreen, 2.0f, 5);  // the centre 4 x 4 texels
    ExpectColor(scene.Probe(0, 0), kBlack, "the frame does not show the texture camera's drawing");
    ExpectColor(texture->Pixels()->GetPixel(10, 10), kGreen, "centre of the texture");
    ExpectColor(texture->Pixels()->GetPixel(1, 1), kBlue, "corner of the texture: its camera's clear colour");
    // Shown by a sprite, the texture appears in the frame.
    auto& shown = scene.AddSprite({0, 0, 0}, kWhite, 8.0f, 0);
    // The 20 texels now span 8 units, 0.4 units each, so the green middle is 1.6 units wide and
    // covers the origin. The point (-3.5, 3.5) is half a unit in from the corner, on texel (1, 1),
    // which is blue. The sprite is on layer 0, which the texture's own camera doesn't draw, so the
    // texture never contains itself.
    shown.SetSprite(texture->Pixels());
    ExpectColor(scene.Probe(0, 0), kGreen, "the texture's centre on screen");
    ExpectColor(scene.Probe(-3.5f, 3.5f), kBlue, "the texture's corner on screen");
}

// The renderer keeps its drawing targets by texture address: a texture made where a destroyed one of
// another size stood must get a target of its own size (the old one overflowed the read-back).
TEST(FrameRenderer, ATextureMadeWhereAnotherOfAnotherSizeStoodIsDrawnAtItsOwnSize) {
    RenderScene scene;
    scene.camera->SetCullingMask(1 << 0);
    auto& offscreen = scene.AddCamera("toTexture", -1.0f, 1 << 5);
    offscreen.SetClearFlags(render::CameraClearFlags::SolidColor);
    offscreen.SetBackgroundColor(kBlue);
    scene.AddSprite({0, 0, 0}, kGreen, 2.0f, 5);
    alignas(render::RenderTexture) unsigned char storage[sizeof(render::RenderTexture)];
    // The texture is built inside the stack buffer, so its deleter runs the destructor without
    // freeing memory; a plain delete would be undefined behaviour here. The buffer may hold one
    // texture at a time, so the previous one must be destroyed before the next call.
    const auto inPlace = [&storage](int size) {
        return std::shared_ptr<render::RenderTexture>(new (storage) render::RenderTexture(size, size),
                                                      [](render::RenderTexture* t) { t->~RenderTexture(); });
    };
    // The sizes first shrink and then grow, so a target kept from the previous pass would be too
    // large once and too small once. The 2-unit sprite covers a fifth of the view, 4, 2 and 6
    // texels in turn, so the middle texel is green at each size.
    for (const int size : {20, 10, 30}) {
        auto texture = inPlace(size);
        // The rest of the pass proves nothing unless the address is the same as before, so this is
        // checked first.
        ASSERT_EQ(static_cast<void*>(texture.get()), static_cast<void*>(storage));
        offscreen.SetTargetTexture(texture);
        scene.target->DrawFrame();
        const auto pixels = texture->Pixels();
        ASSERT_EQ(pixels->Width(), size);
        ASSERT_EQ(pixels->Height(), size);
        ExpectColor(pixels->GetPixel(size / 2, size / 2), kGreen, "centre of the texture");
        ExpectColor(pixels->GetPixel(0, 0), kBlue, "corner of the texture");
        // Any share of the texture held by the camera has to go before the end of the pass. Then
        // the last owner is the local pointer, and the destructor runs before the next texture is
        // built in the same bytes.
        offscreen.SetTargetTexture(nullptr);
    }
}

TEST(FrameRenderer, FramesSurviveThePngRoundTrip) {
    RenderScene scene;
    scene.AddSprite({-2, 1, 0}, {0.2f, 0.4f, 0.6f, 1});
    scene.AddSprite({2, -1, 0}, {0.9f, 0.1f, 0.5f, 0.5f});
    scene.target->DrawFrame();
    const render::Texture2D frame = scene.target->ReadPixels();
    // The receiving picture starts as 1 x 1, so LoadImage has to take its size from the PNG. PNG
    // is lossless, which is why the bytes are compared exactly, without a tolerance.
    render::Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(frame.EncodeToPNG()));
    EXPECT_EQ(decoded.Width(), rendertest::kSize);
    EXPECT_EQ(decoded.RawPixels(), frame.RawPixels());
}

TEST(FrameRenderer, LinearFogBlendsTowardsTheFogColourByDistance) {
    struct Case {
        float z;  // the camera is at -10: distance z + 10
        Color seen;
    };
    // The share of fog is (distance - 10) / (20 - 10), held between 0 and 1. At z = 5 the distance
    // is 15, which gives 0.5 and an even mix of red and blue. Distances 5 and 10 give no fog, 20
    // and 30 give full fog.
    const Case cases[] = {{-5, kRed}, {0, kRed}, {5, {0.5f, 0, 0.5f, 1}}, {10, kBlue}, {20, kBlue}};
    for (const Case& c : cases) {
        RenderScene scene;
        render::RenderSettings::fog = true;
        render::RenderSettings::fogMode = render::FogMode::Linear;
        render::RenderSettings::fogColor = kBlue;
        render::RenderSettings::fogStartDistance = 10.0f;
        render::RenderSettings::fogEndDistance = 20.0f;
        scene.AddSprite({0, 0, c.z}, kRed);
        ExpectColor(scene.Probe(0, 0), c.seen, "z " + std::to_string(c.z));
    }
    // The fog settings are static, so this scene passes only if the values set in the loop no
    // longer apply to it. Its sprite is 20 units away, where the fog above would turn it fully
    // blue.
    RenderScene scene;
    scene.AddSprite({0, 0, 10}, kRed);
    ExpectColor(scene.Probe(0, 0), kRed, "fog off: the sprite keeps its colour");
}

TEST(FrameRenderer, VisibilityFollowsBoundsAgainstEveryCameraThatDrawsTheLayer) {
    struct Case {
        const char* what;
        Vector3 position;
        int layer;
        bool visible;
    };
    // The view reaches 5 units from its middle and the sprite 1 unit from its own. At x = 5.5 the
    // sprite spans 4.5 to 6.5 and overlaps the edge; at x = 7 it starts at 6 and is outside.
    const Case cases[] = {
        {"in the middle", {0, 0, 0}, 0, true},
        {"partly over the edge", {5.5f, 0, 0}, 0, true},
        {"beyond the right edge", {7, 0, 0}, 0, false},
        {"below the view", {0, -7, 0}, 0, false},
        {"behind the camera", {0, 0, -20}, 0, false},
        {"beyond the far plane", {0, 0, 2000}, 0, false},
        {"on a layer no camera draws", {0, 0, 0}, 4, false},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        scene.camera->SetCullingMask(1 << 0);
        auto& sprite = scene.AddSprite(c.position, kRed, 2.0f, c.layer);
        // No frame is drawn in this test: the answer has to come from the bounds and the cameras
        // as they are now, not from what an earlier frame drew.
        EXPECT_EQ(sprite.IsVisible(), c.visible) << c.what;
    }
}

TEST(FrameRenderer, LinesAndInstancedMeshesDrawWhereTheyArePlaced) {
    RenderScene scene;
    auto& object = scene.scenes.CreateObject("line");
    auto& line = object.AddComponent<render::LineRenderer>();
    // The two segments are 16 units long together and the colour runs from red to green along
    // them. The start probe is 0.5 units in, about 3 percent of the way, so it is nearly pure red;
    // the end probe is equally close to the green end.
    line.SetPositions({{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}});
    line.SetWidths(0.6f, 0.6f);
    line.SetColors(kRed, kGreen);
    const Color start = scene.Probe(-3.5f, -4);
    EXPECT_GT(start.r, 0.8f);
    EXPECT_LT(start.g, 0.2f);
    const Color end = scene.Probe(4, 3.5f);
    EXPECT_GT(end.g, 0.8f);
    ExpectColor(scene.Probe(0, 0), kBlack, "inside the open corner");
    // Looping joins (4, 4) back to (-4, -4), a diagonal through the origin. The colour there may
    // be a mix of red and green, so the check adds the two channels instead of expecting one
    // colour.
    line.SetLoop(true);
    EXPECT_GT(scene.Probe(0, 0).r + scene.Probe(0, 0).g, 0.5f) << "the closing segment crosses the centre";

    auto material = std::make_shared<render::Material>(render::ProgramId::Unlit);
    material->Values().SetColor(render::Shader::PropertyToID("_Color"), kBlue);
    render::Graphics::DrawMeshInstanced(render::Mesh::Quad(), material,
                                        {{{-2, 2, 0}}, {{0, 2, 0}}, {{2, 2, 0}}}, 0);
    // One frame is drawn and all four pixels are read from it. Probe would draw a frame for each
    // reading, and the instances would be gone after the first.
    scene.target->DrawFrame();
    const render::Texture2D frame = scene.target->ReadPixels();
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        // World x becomes column (x + 5) * 10, so -2, 0 and 2 are columns 30, 50 and 70, and y = 2
        // is row (5 - 2) * 10 = 30. The instance at x = 2 lies on the line's closing diagonal, so
        // blue there also needs the mesh to be drawn over the line.
        ExpectColor(frame.GetPixel(static_cast<int>((x + 5) * 10), 30), kBlue, "instance at " + std::to_string(x));
    }
    ExpectColor(frame.GetPixel(40, 30), kBlack, "between two instances");
    ExpectColor(scene.Probe(0, 2), kBlack, "an instanced draw lasts one frame");
}

TEST(Material, ReadsOnlyProgramsOfTheRegistryAndWellFormedValues) {
    struct Case {
        const char* json;
        bool read;
    };
    // Each text is valid JSON, so the parser accepts it and a refusal comes from FromJson. Program
    // names are case-sensitive, a program is required, the blend number must be in range, and
    // groups and values must have the right type.
    const Case cases[] = {
        {R"({"program": "Sprite"})", true},
        {R"({"program": "Bubble", "blend": 1, "colors": {"_Color": {"r": 1, "g": 0, "b": 0, "a": 1}},
            "floats": {"_AnimScale": 0.5}, "textures": {"_MainTex": "bubble"}})", true},
        {R"({"program": "Shell.Run"})", false},
        {R"({"program": "sprite"})", false},
        {R"({"blend": 0})", false},
        {R"({"program": "Sprite", "blend": 9})", false},
        {R"({"program": "Sprite", "floats": [1, 2]})", false},
        {R"({"program": "Sprite", "floats": {"_X": "high"}})", false},
        {R"([1, 2])", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto material = render::Material::FromJson(nlohmann::json::parse(c.json), error);
        EXPECT_EQ(material.has_value(), c.read) << c.json << " " << error;
        // A refused material must say why, as callers get an empty optional and have just the
        // message to go by.
        if (!c.read) {
            EXPECT_FALSE(error.empty()) << c.json;
        }
    }
    std::string error;
    const auto bubble = render::Material::FromJson(
        nlohmann::json::parse(R"({"program": "Bubble", "blend": 1, "floats": {"_AnimScale": 0.5}})"), error);
    ASSERT_TRUE(bubble.has_value());
    EXPECT_EQ(bubble->Program(), render::ProgramId::Bubble);
    EXPECT_EQ(bubble->Blend(), render::BlendMode::Additive);
    // 0.5 has an exact binary form, so the value can be compared for equality after its trip
    // through JSON.
    EXPECT_EQ(bubble->Values().GetFloat(render::Shader::PropertyToID("_AnimScale")), 0.5f);
}

}  // namespace

namespace {

// A 4 x 4 picture: red left half, green right half, the lower half half transparent.
std::shared_ptr<render::Texture2D> HalvesPicture() {
    auto picture = std::make_shared<render::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y) {
        // Row 0 is the top of the picture, so rows 0 and 1 are the opaque upper half. Drawn 4
        // units wide, each texel covers one unit.
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, {x < 2 ? 1.0f : 0.0f, x < 2 ? 0.0f : 1.0f, 0.0f, y < 2 ? 1.0f : 0.5f});
    }
    return picture;
}

}  // namespace

TEST(FrameRenderer, AnUprightTexturedSpriteDrawsAsATintedCopyWithTheSamePixelsAsItsTriangles) {
    // Upright, the sprite is drawn as a copy of its picture; turned by a hair (a twentieth of a
    // degree, which moves no probed pixel) it is drawn as triangles. Both give the same pixels:
    // the picture tinted by the sprite's colour, blended over the blue behind it, and the
    // sprite's edges on the same pixels.
    struct Probe {
        float x, y;
        Color seen;
    };
    const Color tint{1.0f, 0.5f, 1.0f, 1.0f};
    // A pixel is picture * tint, then blended by alpha. At (1, -1) green is 1 * 0.5 = 0.5, halved
    // again by the alpha to 0.25, and the blue behind keeps the other half, 0.5. The sprite ends
    // at 2 units, between the probes at 1.6 and 2.4.
    const Probe probes[] = {
        {-1, 1, {1, 0, 0, 1}},          // red, opaque (green tinted by 0.5 is absent)
        {1, 1, {0, 0.5f, 0, 1}},        // green tinted by half
        {-1, -1, {0.5f, 0, 0.5f, 1}},   // red at half alpha over blue
        {1, -1, {0, 0.25f, 0.5f, 1}},   // half green at half alpha over blue
        {2.4f, 0.5f, kBlue},            // just outside the sprite's right edge
        {-2.4f, 0.5f, kBlue},
        {1.6f, 0.5f, {0, 0.5f, 0, 1}},  // just inside it
    };
    // At 2.4 units from the middle, 0.05 degrees moves a point by about 0.002 units, or 0.02
    // pixels. That is enough to leave the upright case without changing what a probe should see.
    for (const float turn : {0.0f, 0.05f}) {
        RenderScene scene;
        scene.AddSprite({0, 0, 1}, kBlue, 10.0f).SetSortingOrder(-1);
        auto& sprite = scene.AddSprite({0, 0, 0}, tint, 4.0f);
        sprite.SetSprite(HalvesPicture());
        sprite.GetTransform().SetRotation(engine::Quaternion::AngleAxisZ(turn));
        for (const Probe& p : probes) {
            ExpectColor(scene.Probe(p.x, p.y), p.seen,
                        (turn == 0.0f ? std::string("as a copy") : std::string("as triangles")) + " at (" +
                            std::to_string(p.x) + ", " + std::to_string(p.y) + ")",
                        0.03f);
        }
    }
}

TEST(FrameRenderer, KeepsOneScaledCopyPerPictureSizeAndColourAndRedrawsAChangedPicture) {
    RenderScene scene;
    auto picture = HalvesPicture();
    auto& sprite = scene.AddSprite({0, 0, 0}, kWhite, 4.0f);
    sprite.SetSprite(picture);
    ExpectColor(scene.Probe(-1, 1), kRed, "first frame");
    // The second probe repeats the draw with nothing changed, so a kept copy has to give the same
    // result as the one just made.
    ExpectColor(scene.Probe(-1, 1), kRed, "the kept copy");
    // The picture's pixels change: the copy follows them.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, kBlue);
    // The picture is the same object with the same size and tint; only its pixels differ. A copy
    // looked up by those three alone would still show red.
    ExpectColor(scene.Probe(-1, 1), kBlue, "after the picture changed");
    sprite.SetColor({1, 1, 1, 0});
    ExpectColor(scene.Probe(-1, 1), kBlack, "a transparent sprite draws nothing");
}

// A capture draws one camera on demand, switched off or not, and its after-draw hooks follow it;
// without a frame renderer nothing is drawn.
TEST(FrameRenderer, ACameraRendersOnceOnDemandAndItsAfterDrawHooksRun) {
    // The hooks hold this list by reference and belong to a camera of the inner scene, so the list
    // is declared outside and outlives them. The inner block also ends the scene, and its renderer
    // with it, before the orphan camera is tried.
    std::vector<std::string> order;
    {
        RenderScene scene;
        auto& still = scene.AddCamera("still", -1.0f, 1 << 5);
        still.SetClearFlags(render::CameraClearFlags::SolidColor);
        still.SetBackgroundColor(kBlue);
        scene.AddSprite({0, 0, 0}, kGreen, 2.0f, 5);
        auto texture = std::make_shared<render::RenderTexture>(20, 20);
        still.SetTargetTexture(texture);
        still.SetEnabled(false);
        still.AddPreDrawHook([&order](render::Camera&) { order.push_back("before"); });
        // The hook reads the texture itself, so the text it records shows whether the drawing was
        // finished when it ran. The returned number is what removes the hook later.
        const int after = still.AddPostDrawHook([&order, texture](render::Camera&) {
            order.push_back(texture->Pixels()->GetPixel(10, 10) == kGreen ? "after, drawn" : "after, not drawn");
        });
        ASSERT_TRUE(still.Render());
        EXPECT_EQ(order, (std::vector<std::string>{"before", "after, drawn"}));
        ExpectColor(texture->Pixels()->GetPixel(1, 1), kBlue, "the still's corner");
        // Switched off, it is not part of a frame.
        scene.target->DrawFrame();
        // The count stays at 2, as a frame skips a disabled camera and its hooks, although Render
        // above drew the same camera on demand. After the removal and switching on, one frame adds
        // a single entry, which makes 3.
        EXPECT_EQ(order.size(), 2u);
        still.RemovePostDrawHook(after);
        still.SetEnabled(true);
        scene.target->DrawFrame();
        EXPECT_EQ(order.size(), 3u) << "only the hook before the drawing is left";
    }
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    auto& orphan = scenes.CreateObject("orphan").AddComponent<render::Camera>();
    EXPECT_FALSE(orphan.Render()) << "no frame renderer is left";
}

TEST(FrameRenderer, TheBlendBackgroundProgramShowsTheStillThroughTheImage) {
    RenderScene scene;
    auto still = std::make_shared<render::Texture2D>(4, 4);
    // The still has one colour throughout, so this test shows which picture is seen, not how it is
    // placed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) still->SetPixel(x, y, kRed);
    auto material = std::make_shared<render::Material>(render::ProgramId::UiBlendBackground);
    material->Values().SetTexture(render::Shader::PropertyToID("_BgTex"), render::TextureHandle(still));
    auto& sprite = scene.AddSprite({0, 0, 0}, kWhite, 8.0f, 0);
    sprite.SetSharedMaterial(material);
    ExpectColor(scene.Probe(0, 0), kRed, "the still instead of the sprite's own white");
    EXPECT_EQ(render::Programs::Find("UiBlendBackground"), render::ProgramId::UiBlendBackground);
}

namespace {

// An overlay layer drawing quads given in output pixels from the lower left corner.
class FullScreenLayer final : public render::IUiLayer {
public:
    struct Quad {
        render::TextureHandle texture;  // null: a plain fill
        engine::Color color;
        render::BlendMode blend;
        float cover = 1.0f;  // the part of the output's width and height it covers, from the lower left
    };
    // The layer enters itself in the static list under its own address and leaves it in the
    // destructor. It must therefore not be moved or copied while registered, and it is drawn by
    // whichever target draws in its lifetime.
    FullScreenLayer(int width, int height) : width_(width), height_(height) { render::UiLayers::Add(*this); }
    ~FullScreenLayer() override { render::UiLayers::Remove(*this); }
    const render::Camera* LayerCamera() const override { return nullptr; }
    int LayerOrder() const override { return 0; }
    // The quads are read anew at each draw and drawn in list order, so a test changes the picture
    // by assigning the list before DrawFrame. A cover of 0.5 on a 200 x 100 output gives a quad of
    // 100 x 50 pixels in the lower left corner.
    void DrawUi(render::UiPass& pass) override {
        for (const Quad& q : quads) {
            const float w = static_cast<float>(width_) * q.cover, h = static_cast<float>(height_) * q.cover;
            const engine::Vector3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
            render::Geometry g;
            g.AddQuad(corners, q.color);
            g.texture = q.texture;
            pass.Draw(g, q.blend, nullptr);
        }
    }
    std::vector<Quad> quads;

private:
    int width_, height_;
};

// A picture whose every pixel differs from its neighbours: a shifted, resampled or mirrored copy shows.
std::shared_ptr<render::Texture2D> GradientPicture(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // The conversion to a byte wraps: column 1099 gives 7693, stored as 13. As 7 and 5 are
            // odd, red repeats only after 256 columns and green only after 256 rows, so neighbours
            // differ across the wrap too.
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    }
    auto picture = std::make_shared<render::Texture2D>(width, height);
    picture->SetRawPixels(width, height, std::move(pixels));
    return picture;
}

// Gives the expected byte of a tinted copy in whole numbers. The tint is first rounded to a byte,
// and adding 127 rounds the division to the nearest value: 13 at tint 0.5 is 13 * 128 = 1664, then
// 1791 / 255 = 7, where plain division would give 6.
std::uint8_t Tinted(std::uint8_t value, float tint) {
    const int t = static_cast<int>(std::lround(tint * 255.0f));
    return static_cast<std::uint8_t>((value * t + 127) / 255);
}

}  // namespace

// A popup's still is a picture of the whole output, beyond the copy limit of scaled copies: drawn
// opaque at its own size it is one copy, pixel for pixel, tinted by its colour (alpha included),
// replacing what was drawn beneath; a new tint or a new still shows at the next frame.
TEST(FrameRenderer, AFullOutputOpaqueStillIsOneExactTintedCopyOverWhatIsBeneath) {
    constexpr int kWidth = 1100, kHeight = 1000;  // more pixels than a scaled copy may hold
    std::string error;
    auto target = render::RenderTarget::Offscreen(kWidth, kHeight, error);
    ASSERT_NE(target, nullptr) << error;
    FullScreenLayer layer(kWidth, kHeight);
    const auto still = GradientPicture(kWidth, kHeight);
    struct Case {
        const char* what;
        engine::Color tint;
    };
    // Opaque writes the tinted alpha instead of blending with it. A tint of {0, 0, 0, 0.6} must
    // leave the bytes 0, 0, 0, 153, and an alpha of 0 must still replace the red beneath.
    const Case cases[] = {
        {"untinted", {1, 1, 1, 1}},
        {"a popup's darkening tint", {0, 0, 0, 0.6f}},
        {"half grey, half transparent", {0.5f, 0.5f, 0.5f, 0.5f}},
        {"fully transparent still replaces too", {1, 0.25f, 1, 0}},
    };
    // The four corners show a mirrored or cropped copy. Columns 517 and 518 are neighbours with
    // red 35 and 42, so a shift by one pixel or a blend of the two shows.
    const int probes[][2] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {517, 389}, {518, 389}};
    for (const Case& c : cases) {
        layer.quads = {{nullptr, {1, 0, 0, 0.5f}, render::BlendMode::Alpha}, {still, c.tint, render::BlendMode::Opaque}};
        target->DrawFrame();
        EXPECT_EQ(target->Stats().copies, 1) << c.what;
        const render::Texture2D frame = target->ReadPixels();
        for (const auto& xy : probes) {
            const std::uint8_t* in = &still->RawPixels()[(static_cast<std::size_t>(xy[1]) * kWidth + xy[0]) * 4];
            const std::uint8_t* out = &frame.RawPixels()[(static_cast<std::size_t>(xy[1]) * kWidth + xy[0]) * 4];
            const float tint[4] = {c.tint.r, c.tint.g, c.tint.b, c.tint.a};
            for (int channel = 0; channel < 4; ++channel) {
                // The bytes are widened to int so that a failure prints them as numbers, not
                // characters.
                EXPECT_EQ(int{out[channel]}, int{Tinted(in[channel], tint[channel])})
                    << c.what << " at (" << xy[0] << ", " << xy[1] << ") channel " << channel;
            }
        }
    }
    // The still is captured again: the next frame shows the new pixels.
    still->SetRawPixels(kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 4, 200));
    layer.quads = {{still, {0, 0, 0, 0.6f}, render::BlendMode::Opaque}};
    target->DrawFrame();
    const render::Texture2D frame = target->ReadPixels();
    EXPECT_EQ(int{frame.RawPixels()[(static_cast<std::size_t>(500) * kWidth + 600) * 4 + 3]}, int{Tinted(200, 0.6f)})
        << "the new still's alpha";
}

// What the overlay draws before an opaque copy over the whole output is never seen, so it is not
// drawn; whatever does not cover all of it, or blends, leaves what is beneath drawn and showing.
TEST(FrameRenderer, AnOpaqueStillOverTheWholeOutputHidesOnlyTheOverlayDrawnBeforeIt) {
    constexpr int kWidth = 200, kHeight = 100;
    std::string error;
    auto target = render::RenderTarget::Offscreen(kWidth, kHeight, error);
    ASSERT_NE(target, nullptr) << error;
    FullScreenLayer layer(kWidth, kHeight);
    const auto still = GradientPicture(kWidth, kHeight);
    const auto halfStill = GradientPicture(kWidth / 2, kHeight / 2);
    const FullScreenLayer::Quad fill{nullptr, {1, 0, 0, 0.5f}, render::BlendMode::Alpha};
    const FullScreenLayer::Quad opaque{still, {1, 1, 1, 1}, render::BlendMode::Opaque};
    struct Case {
        const char* what;
        std::vector<FullScreenLayer::Quad> quads;
        int triangles;
        Color topRight;  // the pixel at the upper right corner, outside a half-size still
    };
    // The upper right pixel is column 199, row 0 of the still: red is 199 * 7 = 1393, wrapped to
    // 113, green is 0 and blue 199. The cast repeats the wrap made in GradientPicture.
    const Color stillTopRight{static_cast<std::uint8_t>((kWidth - 1) * 7) / 255.0f, 0, (kWidth - 1) / 255.0f, 1};
    const Color halfRed{128 / 255.0f, 0, 0, 1};
    // The fill's alpha of 0.5 averages the still with pure red: red becomes (113 / 255 + 1) / 2,
    // about 0.72, and blue is halved to about 0.39.
    const Color halfRedOverStill{(stillTopRight.r + 1.0f) / 2.0f, 0, stillTopRight.b / 2.0f, 1};
    // A quad counts as two triangles, so 2 means the fill was left out and 4 that both were drawn.
    // The blended still is opaque in each texel and hides the fill as well, yet the fill is still
    // drawn, because the choice goes by the blend mode and not by the picture's pixels.
    const Case cases[] = {
        {"a fill beneath the still", {fill, opaque}, 2, stillTopRight},
        {"a fill over the still", {opaque, fill}, 4, halfRedOverStill},
        {"a still over half the output", {fill, {halfStill, {1, 1, 1, 1}, render::BlendMode::Opaque, 0.5f}}, 4, halfRed},
        {"a blended still", {fill, {still, {1, 1, 1, 1}, render::BlendMode::Alpha}}, 4, stillTopRight},
    };
    for (const Case& c : cases) {
        layer.quads = c.quads;
        target->DrawFrame();
        EXPECT_EQ(target->Stats().triangles, c.triangles) << c.what;
        ExpectColor(target->ReadPixels().GetPixel(kWidth - 1, 0), c.topRight, c.what, 0.01f);
    }
}
