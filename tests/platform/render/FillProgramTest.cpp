/*
 * Draws one quad per case through the Fill program and checks which parts of it show for a given
 * fill value. The value reaches the program through a property block on the sprite, while the
 * material just selects the program. Each case builds its own scene, so no sprite or block carries
 * over to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderFixture.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Shader.hpp"

namespace {

using engine::Color;
using rendertest::ExpectColor;
using rendertest::RenderScene;

const Color kRed{1, 0, 0, 1};
const Color kBlack{0, 0, 0, 1};

// A 6 x 6 red sprite at the origin through the Fill program; probes in each quadrant, 2 units
// out on the diagonals, and just either side of 12 o'clock.
TEST(FillProgram, DrawsTheSweptPartOfTheQuadClockwiseFromTwelve) {
    const int normalizedTime = render::Shader::PropertyToID("_NormalizedTime");
    struct Case {
        float fill;
        bool upperRight, lowerRight, lowerLeft, upperLeft, rightOfTwelve, leftOfTwelve;
    };
    // The fill is a fraction of a full turn, so the sweep reaches the diagonal probes at 0.125,
    // 0.375, 0.625 and 0.875. A fill of 0.4 therefore shows just the two right-hand quadrants. The
    // probe left of twelve lies at about 0.98 of the turn, which is why 0.9 still leaves it black.
    const Case cases[] = {
        {0.0f, false, false, false, false, false, false},
        {0.2f, true, false, false, false, true, false},
        {0.4f, true, true, false, false, true, false},
        {0.7f, true, true, true, false, true, false},
        {0.9f, true, true, true, true, true, false},
        {1.0f, true, true, true, true, true, true},
        {1.5f, true, true, true, true, true, true},    // past a full turn: all of it
        {-0.5f, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        RenderScene scene;
        scene.camera->SetBackgroundColor(kBlack);
        auto& sprite = scene.AddSprite({0, 0, 0}, kRed, 6.0f);
        sprite.SetSharedMaterial(std::make_shared<render::Material>(render::ProgramId::Fill));
        render::MaterialPropertyBlock block;
        block.SetFloat(normalizedTime, c.fill);
        sprite.SetPropertyBlock(block);
        const std::string at = "fill " + std::to_string(c.fill) + ": ";
        ExpectColor(scene.Probe(2, 2), c.upperRight ? kRed : kBlack, at + "upper right");
        ExpectColor(scene.Probe(2, -2), c.lowerRight ? kRed : kBlack, at + "lower right");
        ExpectColor(scene.Probe(-2, -2), c.lowerLeft ? kRed : kBlack, at + "lower left");
        ExpectColor(scene.Probe(-2, 2), c.upperLeft ? kRed : kBlack, at + "upper left");
        ExpectColor(scene.Probe(0.3f, 2.5f), c.rightOfTwelve ? kRed : kBlack, at + "right of 12 o'clock");
        ExpectColor(scene.Probe(-0.3f, 2.5f), c.leftOfTwelve ? kRed : kBlack, at + "left of 12 o'clock");
    }
    EXPECT_EQ(render::Programs::Find("Fill"), render::ProgramId::Fill);
}

}  // namespace
