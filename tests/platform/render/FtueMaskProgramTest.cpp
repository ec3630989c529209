#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Shader.hpp"

namespace {

using engine::Color;
using rendertest::ExpectColor;
using rendertest::kBlack;
using rendertest::kRed;
using rendertest::RenderScene;

// An 8 x 6 white quad at the origin through the FtueMask program, shaded red: the quad's colour
// alpha is the hole's radius in quad heights (0.25: 1.5 units), "_Center" its middle on the quad.
// The probes see red where the shade is drawn and the black background through the hole and
// beyond the quad.
struct Probe {
    float x, y;
    bool shaded;
};

struct MaskCase {
    const char* name;
    float radius;  // the quad colour's alpha
    float centreX, centreY;
    std::vector<Probe> probes;
};

TEST(FtueMaskProgram, ShadesTheQuadWithItsColourExceptARoundHoleAtTheCentre) {
    const int colorId = render::Shader::PropertyToID("_Color");
    const int centreId = render::Shader::PropertyToID("_Center");
    const MaskCase cases[] = {
        // Round although the quad is wider than high: 1.2 units in from the middle either way is
        // inside, 1.8 outside; the corners and edges are shaded; past the quad is not.
        {"hole in the middle", 0.25f, 0.5f, 0.5f,
         {{0, 0, false}, {1.2f, 0, false}, {-1.2f, 0, false}, {0, 1.2f, false}, {0, -1.2f, false}, {0.8f, 0.8f, false},
          {1.8f, 0, true}, {0, 1.8f, true}, {0, -1.8f, true}, {1.3f, 1.3f, true}, {3.7f, 2.7f, true}, {-3.7f, -2.7f, true},
          {3.7f, -2.7f, true}, {-3.7f, 2.7f, true}, {4.6f, 0, false}, {0, 3.4f, false}}},
        // Closed: the whole quad shaded.
        {"no hole yet", 0.0f, 0.5f, 0.5f, {{0, 0, true}, {1.2f, 0, true}, {3.7f, 2.7f, true}, {4.6f, 0, false}}},
        // Off the middle (quad point (0.25, 0.75) is world (-2, 1.5)).
        {"hole upper left", 0.25f, 0.25f, 0.75f,
         {{-2, 1.5f, false}, {-2.9f, 1.5f, false}, {-2, 2.4f, false}, {0, 0, true}, {-2, -0.5f, true}, {3.7f, -2.7f, true}}},
        // Reaching past the right edge: cut by the edge, the rest of the quad still shaded.
        {"hole over the edge", 0.5f, 0.9f, 0.5f,
         {{3.2f, 0, false}, {3.9f, 0.5f, false}, {2.4f, 2.6f, false}, {-1.0f, 0, true}, {-3.7f, 2.7f, true}, {0.0f, 2.9f, true}}},
        // A centre off the quad leaves no hole.
        {"centre off the quad", 0.25f, 1.5f, 0.5f, {{0, 0, true}, {3.7f, 0, true}, {-3.7f, 2.7f, true}}},
    };
    for (const MaskCase& c : cases) {
        RenderScene scene;
        scene.camera->SetBackgroundColor(kBlack);
        auto& quad = scene.AddSprite({0, 0, 0}, Color{1, 1, 1, c.radius});
        quad.SetSize({8.0f, 6.0f});
        auto material = std::make_shared<render::Material>(render::ProgramId::FtueMask);
        material->Values().SetColor(colorId, kRed);
        material->Values().SetVector(centreId, {c.centreX, c.centreY, 0.0f, 0.0f});
        quad.SetSharedMaterial(material);
        for (const Probe& p : c.probes) {
            ExpectColor(scene.Probe(p.x, p.y), p.shaded ? kRed : kBlack,
                        std::string(c.name) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        }
    }
    EXPECT_EQ(render::Programs::Find("FtueMask"), render::ProgramId::FtueMask);
    EXPECT_EQ(render::Programs::NameOf(render::ProgramId::FtueMask), "FtueMask");
}

}  // namespace
