// An instanced draw whose block holds a "_Color" vector array tints each copy by its own entry.
#include <gtest/gtest.h>

#include "RenderFixture.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Shader.hpp"

namespace {

using namespace rendertest;

TEST(FrameRenderer, AColourArrayTintsEachInstanceByItsEntry) {
    RenderScene scene;
    scene.camera->SetBackgroundColor(kBlack);
    render::MaterialPropertyBlock block;
    // Two entries for three copies: the third keeps the material's colour (white).
    block.SetVectorArray(render::Shader::PropertyToID("_Color"), {{1, 0, 0, 1}, {0, 0, 1, 1}});
    auto material = std::make_shared<render::Material>(render::ProgramId::Unlit);
    render::Graphics::DrawMeshInstanced(render::Mesh::Quad(), material, {{{-2, 0, 0}}, {{0, 0, 0}}, {{2, 0, 0}}}, 0, &block);
    scene.target->DrawFrame();
    const render::Texture2D frame = scene.target->ReadPixels();
    const auto at = [&frame](float x) { return frame.GetPixel(static_cast<int>((x + 5) * 10), 50); };
    ExpectColor(at(-2), kRed, "the first copy");
    ExpectColor(at(0), kBlue, "the second copy");
    ExpectColor(at(2), kWhite, "a copy without an entry");
    ExpectColor(at(-1), kBlack, "between two copies");
}

}  // namespace
