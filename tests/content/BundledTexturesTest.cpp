// The drawn art reaches the renderers: with the game's packed content brought in, the texture
// library reads the pictures the art recipes draw from the bundles, each of its recipe's size,
// and a name no bundle holds gives no texture (logged).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

// Each picture of the recipe file with its size.
std::vector<std::tuple<std::string, int, int>> RecipePictures(const char* recipe) {
    std::ifstream file(std::filesystem::path(QB_SOURCE_DIR) / "content" / "art" / recipe);
    const auto json = kq::lib::serialization::Json::parse(file, nullptr, false);
    std::vector<std::tuple<std::string, int, int>> pictures;
    if (!json.is_object()) return pictures;
    for (const auto& image : json.value("images", kq::lib::serialization::Json::array())) {
        const int frames = image.value("frames", 1);
        pictures.emplace_back(image.value("name", ""), image.value("width", 0) * frames, image.value("height", 0));
    }
    return pictures;
}

TEST(BundledTextures, ThePicturesOfTheArtRecipesLoadFromTheBundlesWithTheirSize) {
    e2e::GameProcess game(e2e::ProcessOptions{.packedRoot = QB_BINARY_DIR});
    ASSERT_TRUE(game.bundlesReady) << game.packError;
    int checked = 0;
    for (const char* recipe : {"bubble.json", "particles.json", "level_props.json", "backgrounds.json", "ui_kit.json"}) {
        for (const auto& [name, width, height] : RecipePictures(recipe)) {
            SCOPED_TRACE(name);
            const render::TextureHandle texture = render::TextureLibrary::Texture(name);
            ASSERT_NE(texture, nullptr) << "not in the bundles";
            EXPECT_EQ(texture->Width(), width);
            EXPECT_EQ(texture->Height(), height);
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);

    const engine::CaptureLogSink log;
    EXPECT_EQ(render::TextureLibrary::Texture("tex_no_such_picture"), nullptr);
    EXPECT_TRUE(log.Contains("Texture tex_no_such_picture could not be loaded", engine::LogLevel::Error));
}

}  // namespace
