// The Bubble program, probed pixel by pixel in an offscreen frame: a mask texture whose four
// quadrants each hold one layer mask (red the base, green the alternative, blue the caustic,
// alpha the shadow) shows each quadrant in its layer's colour, the overlay lies over it at its
// opacity, "_Flip" mirrors it, and the radial push and the idle wobble move the whole bubble, by
// "_AnimScale".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/Texture2D.hpp"

namespace {

using engine::Color;
using namespace rendertest;

int Id(const char* name) { return render::Shader::PropertyToID(name); }

// 8 x 8 texels in four 4 x 4 quadrants (rows from the top): upper left the base mask, upper
// right the alternative, lower left the caustic, lower right the shadow.
render::TextureHandle QuadrantMasks() {
    auto masks = std::make_shared<render::Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool right = x >= 4, lower = y >= 4;
            Color mask{0, 0, 0, 0};
            if (!right && !lower) mask.r = 1;
            if (right && !lower) mask.g = 1;
            if (!right && lower) mask.b = 1;
            if (right && lower) mask.a = 1;
            masks->SetPixel(x, y, mask);
        }
    }
    return masks;
}

// The four layer colours every case starts from.
render::MaterialPropertyBlock LayerColours() {
    render::MaterialPropertyBlock block;
    block.SetColor(Id("_Color"), kRed);
    block.SetColor(Id("_AltColor"), kGreen);
    block.SetColor(Id("_CausticColor"), kBlue);
    block.SetColor(Id("_ShadowColor"), kYellow);
    return block;
}

struct Probe {
    float x, y;
    Color seen;
};

struct Case {
    const char* what;
    void (*set)(render::MaterialPropertyBlock&);
    std::vector<Probe> probes;
};

TEST(BubbleProgram, TintsEachLayerMaskAndLaysTheOverlayFlipPushAndWobbleOverIt) {
    // The bubble is 4 units wide centred on the origin: quadrant centres at (+-1, +-1), and the
    // frame is black where it does not reach.
    const Case cases[] = {
        {"each mask in its layer's colour",
         [](render::MaterialPropertyBlock&) {},
         {{-1, 1, kRed}, {1, 1, kGreen}, {-1, -1, kBlue}, {1, -1, kYellow}, {3, 0, kBlack}}},
        {"the layer colours' own values",
         [](render::MaterialPropertyBlock& b) {
             b.SetColor(Id("_Color"), {0.2f, 0.4f, 0.6f, 1});
             b.SetColor(Id("_ShadowColor"), {0.5f, 0.25f, 0.75f, 1});
         },
         {{-1, 1, {0.2f, 0.4f, 0.6f, 1}}, {1, -1, {0.5f, 0.25f, 0.75f, 1}}}},
        {"a white overlay at half opacity lightens every layer halfway",
         [](render::MaterialPropertyBlock& b) {
             auto white = std::make_shared<render::Texture2D>(2, 2);
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 2; ++x) white->SetPixel(x, y, kWhite);
             b.SetTexture(Id("_OverlayTex"), render::TextureHandle(white));
             b.SetFloat(Id("_OverlayOpacity"), 0.5f);
         },
         {{-1, 1, {1, 0.5f, 0.5f, 1}}, {1, 1, {0.5f, 1, 0.5f, 1}}, {-1, -1, {0.5f, 0.5f, 1, 1}}}},
        {"an overlay at opacity 0 changes nothing",
         [](render::MaterialPropertyBlock& b) {
             auto white = std::make_shared<render::Texture2D>(1, 1);
             white->SetPixel(0, 0, kWhite);
             b.SetTexture(Id("_OverlayTex"), render::TextureHandle(white));
             b.SetFloat(Id("_OverlayOpacity"), 0.0f);
         },
         {{-1, 1, kRed}, {1, 1, kGreen}}},
        {"flipped: left and right change places",
         [](render::MaterialPropertyBlock& b) { b.SetFloat(Id("_Flip"), 1.0f); },
         {{-1, 1, kGreen}, {1, 1, kRed}, {-1, -1, kYellow}, {1, -1, kBlue}}},
        {"pushed from the left: 22 / (1 + 10) = 2 units to the right",
         [](render::MaterialPropertyBlock& b) {
             b.SetFloat(Id("_AnimScale"), 1.0f);
             b.SetVector(Id("_PushOrigin"), {-10, 0, 0, 22});
         },
         {{1, 1, kRed}, {3, 1, kGreen}, {-1, 1, kBlack}}},
        {"the push at half the animation scale moves half as far",
         [](render::MaterialPropertyBlock& b) {
             b.SetFloat(Id("_AnimScale"), 0.5f);
             b.SetVector(Id("_PushOrigin"), {-10, 0, 0, 44});
         },
         {{1, 1, kRed}, {3, 1, kGreen}, {-1, 1, kBlack}}},
        {"the idle wobble at its peak (sin(pi/2) x 2) lifts the bubble 2 units",
         [](render::MaterialPropertyBlock& b) {
             b.SetFloat(Id("_AnimScale"), 1.0f);
             b.SetFloat(Id("_RackIdleSpeed"), 1.0f);
             b.SetFloat(Id("_RackIdleFrequency"), 0.0f);
             b.SetFloat(Id("_RackIdleIntensity"), 2.0f);
             b.SetVector(Id("_Time"), {0, std::numbers::pi_v<float> / 2.0f, 0, 0});
         },
         {{-1, 1, kBlue}, {-1, 3, kRed}, {-1, -1, kBlack}}},
        {"animation scale 0: neither push nor wobble moves it",
         [](render::MaterialPropertyBlock& b) {
             b.SetFloat(Id("_AnimScale"), 0.0f);
             b.SetVector(Id("_PushOrigin"), {-10, 0, 0, 22});
             b.SetFloat(Id("_RackIdleSpeed"), 1.0f);
             b.SetFloat(Id("_RackIdleIntensity"), 2.0f);
             b.SetVector(Id("_Time"), {0, std::numbers::pi_v<float> / 2.0f, 0, 0});
         },
         {{-1, 1, kRed}, {1, -1, kYellow}}},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        auto& sprite = scene.AddSprite({0, 0, 0}, kWhite, 4.0f);
        sprite.SetSprite(QuadrantMasks());
        sprite.SetSharedMaterial(std::make_shared<render::Material>(render::ProgramId::Bubble));
        render::MaterialPropertyBlock block = LayerColours();
        c.set(block);
        sprite.SetPropertyBlock(block);
        for (const Probe& p : c.probes) {
            ExpectColor(scene.Probe(p.x, p.y), p.seen,
                        std::string(c.what) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")", 0.03f);
        }
    }
}

TEST(BubbleProgram, ReadsItsMasksFromTheMaterialsMainTextureAndItsColoursFromTheMaterial) {
    RenderScene scene;
    auto& sprite = scene.AddSprite({0, 0, 0}, kWhite, 4.0f);
    auto material = std::make_shared<render::Material>(render::ProgramId::Bubble);
    material->Values().SetTexture(Id("_MainTex"), QuadrantMasks());
    material->Values().SetColor(Id("_Color"), kBlue);
    material->Values().SetColor(Id("_AltColor"), kRed);
    sprite.SetSharedMaterial(material);
    ExpectColor(scene.Probe(-1, 1), kBlue, "base from the material");
    ExpectColor(scene.Probe(1, 1), kRed, "alternative from the material");
    // Layers without a colour are transparent: the caustic and shadow quadrants show the clear
    // colour.
    ExpectColor(scene.Probe(-1, -1), kBlack, "no caustic colour");
    ExpectColor(scene.Probe(1, -1), kBlack, "no shadow colour");
}

}  // namespace
