/*
 * Draws small JSON recipes in memory and compares single pixels, error texts and PNG bytes with
 * what is expected. Parameterised tests walk two tables: one pairs a recipe with pixel probes, the
 * other pairs a bad recipe with a part of the message its RecipeError must carry. A fixture with a
 * temporary folder covers recipe files and output paths, and the last test draws the recipes in
 * the source tree and looks for the pictures and meshes the game needs.
 */
#include "tools/artgen/draw/ArtRecipe.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Rgba8 {
    int r, g, b, a;
};

Rgba8 Pixel(const render::Texture2D& texture, int x, int y) {
    // Pixels are four bytes, red to alpha, row after row: in a 16-wide picture (8, 3) starts at
    // byte (3 * 16 + 8) * 4 = 224. Nothing checks the bounds here, and too large an x lands in a
    // later row, so the caller tests x first.
    const auto* p = &texture.RawPixels()[(static_cast<std::size_t>(y) * texture.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// One picture of the given layers on a 16 x 16 frame (or a strip of `frames`).
json OneImage(const json& layers, int frames = 1, int size = 16) {
    // In nlohmann's brace lists a list made only of pairs that begin with a string becomes an
    // object; other lists become arrays. So images is an array holding one object, while points
    // and stops, whose pairs begin with numbers, stay arrays of arrays.
    return {{"bundle", "commons_visual"},
            {"images", {{{"name", "probe"}, {"width", size}, {"height", size}, {"frames", frames}, {"layers", layers}}}}};
}

struct Probe {
    int x, y;
    Rgba8 expected;
};

// The name becomes the last part of the test's name, where GoogleTest accepts only letters, digits
// and underscores and no duplicates.
struct ProbeCase {
    std::string name;
    json recipe;
    std::vector<Probe> probes;
};

std::ostream& operator<<(std::ostream& os, const ProbeCase& c) { return os << c.name; }

// Has to stay above kProbeCases: globals of one file are initialised in the order of their
// definition, and the table copies this value.
const json kRed = {{"color", "#ff0000"}};

// Gradient values follow from the pixel centre. In the linear case pixel 7 has t = 7.5 / 16 =
// 0.469, and 0.469 * 255 rounds to 120. In the radial case the centre of pixel (12, 8) is 4 from
// (8.5, 8.5), so t is 0.5 and alpha 128. Red with alpha 0x80 over opaque blue leaves 255 * (1 -
// 128 / 255) = 127 of the blue. The strip's middle radius is 4, halfway from 1 to 7: column 10 is
// 2.5 off and inside, column 12 is 4.5 off and outside.
const ProbeCase kProbeCases[] = {
    {"CircleIsOpaqueInsideAndClearOutside",
     OneImage({{{"shape", "circle"}, {"center", {8, 8}}, {"radius", 6}, {"fill", kRed}}}),
     {{8, 8, {255, 0, 0, 255}}, {13, 8, {255, 0, 0, 255}}, {14, 8, {0, 0, 0, 0}}, {0, 0, {0, 0, 0, 0}}}},
    // The edge at x = 8.5 halves pixel 8: two of the four sample columns fall inside.
    {"SupersampledEdgeCoversHalfAPixel",
     OneImage({{{"shape", "rect"}, {"min", {0, 0}}, {"max", {8.5, 16}}, {"fill", {{"color", "#ffffff"}}}}}),
     {{7, 3, {255, 255, 255, 255}}, {8, 3, {255, 255, 255, 128}}, {9, 3, {0, 0, 0, 0}}}},
    {"RoundedCornerLeavesTheCornerPixelClear",
     OneImage({{{"shape", "rect"}, {"min", {0, 0}}, {"max", {16, 16}}, {"corner", 6}, {"fill", kRed}}}),
     {{0, 0, {0, 0, 0, 0}}, {8, 0, {255, 0, 0, 255}}, {0, 8, {255, 0, 0, 255}}}},
    // Pixel x samples the gradient at its centre, t = (x + 0.5) / 16.
    {"LinearGradientRunsFromBlackToWhite",
     OneImage({{{"shape", "full"},
                {"fill", {{"linear", {{"from", {0, 0}}, {"to", {16, 0}}, {"stops", {{0, "#000000"}, {1, "#ffffff"}}}}}}}}}),
     {{0, 5, {8, 8, 8, 255}}, {7, 5, {120, 120, 120, 255}}, {15, 5, {247, 247, 247, 255}}}},
    {"RadialGradientFadesOutwards",
     OneImage({{{"shape", "full"},
                {"fill",
                 {{"radial", {{"center", {8.5, 8.5}}, {"radius", 8}, {"stops", {{0, "#ffffffff"}, {1, "#ffffff00"}}}}}}}}}),
     {{8, 8, {255, 255, 255, 255}}, {12, 8, {255, 255, 255, 128}}, {8, 0, {0, 0, 0, 0}}}},
    {"HalfTransparentRedOverBlueMixesBoth",
     OneImage({{{"shape", "full"}, {"fill", {{"color", "#0000ff"}}}},
               {{"shape", "full"}, {"fill", {{"color", "#ff000080"}}}}}),
     {{4, 4, {128, 0, 127, 255}}}},
    {"EraseCutsAHole",
     OneImage({{{"shape", "full"}, {"fill", {{"color", "#ffffff"}}}},
               {{"shape", "circle"}, {"center", {8, 8}}, {"radius", 4}, {"fill", {{"color", "#000000"}}}, {"blend", "erase"}}}),
     {{8, 8, {0, 0, 0, 0}}, {0, 0, {255, 255, 255, 255}}}},
    {"OpacityScalesTheLayer",
     OneImage({{{"shape", "full"}, {"fill", {{"color", "#00ff00"}}}, {"opacity", 0.5}}}),
     {{3, 3, {0, 255, 0, 128}}}},
    // A five-pointed star, first tip straight up: the tip and the centre are inside, the gap
    // between the two upper tips (36 degrees off the vertical, near the outer radius) is not.
    {"StarHasTipsAndGaps",
     OneImage({{{"shape", "star"}, {"center", {16, 16}}, {"outer", 15}, {"inner", 6}, {"points", 5}, {"fill", kRed}}}, 1, 32),
     {{16, 5, {255, 0, 0, 255}}, {16, 16, {255, 0, 0, 255}}, {23, 5, {0, 0, 0, 0}}}},
    {"StrokeCoversItsWidthOnly",
     OneImage({{{"shape", "stroke"}, {"points", {{2, 8}, {14, 8}}}, {"width", 2}, {"fill", kRed}}}),
     {{8, 7, {255, 0, 0, 255}}, {8, 8, {255, 0, 0, 255}}, {8, 9, {0, 0, 0, 0}}, {8, 5, {0, 0, 0, 0}}}},
    {"RingIsHollow",
     OneImage({{{"shape", "ring"}, {"center", {8, 8}}, {"radius", 6}, {"width", 2}, {"fill", kRed}}}),
     {{8, 8, {0, 0, 0, 0}}, {8, 2, {255, 0, 0, 255}}, {13, 7, {255, 0, 0, 255}}}},
    {"PolygonFillsItsTriangle",
     OneImage({{{"shape", "polygon"}, {"points", {{0, 0}, {16, 0}, {0, 16}}}, {"fill", kRed}}}),
     {{2, 2, {255, 0, 0, 255}}, {13, 13, {0, 0, 0, 0}}}},
    // A strip of three frames: the radius runs from 1 on the first frame to 7 on the last.
    {"StripFramesFollowTheirNumbers",
     OneImage({{{"shape", "circle"}, {"center", {8, 8}}, {"radius", {{"from", 1}, {"to", 7}}}, {"fill", kRed}}}, 3),
     {{12, 8, {0, 0, 0, 0}}, {16 + 12, 8, {0, 0, 0, 0}}, {16 + 10, 8, {255, 0, 0, 255}}, {32 + 13, 8, {255, 0, 0, 255}}}},
};

class ArtProbes : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ArtProbes, Pixels) {
    const auto& param = GetParam();
    const auto drawn = artgen::DrawRecipe(param.recipe);
    ASSERT_EQ(drawn.images.size(), 1u);
    const auto& texture = drawn.images[0].texture;
    for (const auto& probe : param.probes) {
        SCOPED_TRACE("pixel " + std::to_string(probe.x) + "," + std::to_string(probe.y));
        // The strip case probes columns beyond 16, so a strip drawn too narrow has to stop here;
        // Pixel would otherwise return a pixel of another row.
        ASSERT_LT(probe.x, texture.Width());
        const Rgba8 got = Pixel(texture, probe.x, probe.y);
        // Colour under a clear pixel means nothing; compare it only where something is drawn.
        EXPECT_EQ(got.a, probe.expected.a);
        if (probe.expected.a > 0) {
            EXPECT_NEAR(got.r, probe.expected.r, 1);
            EXPECT_NEAR(got.g, probe.expected.g, 1);
            EXPECT_NEAR(got.b, probe.expected.b, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Art, ArtProbes, ::testing::ValuesIn(kProbeCases), [](const auto& info) { return info.param.name; });

json NoiseImage(int seed) {
    return OneImage({{{"shape", "full"},
                      {"fill",
                       {{"noise", {{"seed", seed}, {"cell", 4}, {"octaves", 3}, {"stops", {{0, "#000000"}, {1, "#ffffff"}}}}}}}}},
                    1, 32);
}

TEST(ArtNoise, ASeedGivesTheSameGreysEveryTimeAndAnotherSeedOthers) {
    // Plain auto copies the pixels; the DrawRecipe result is a temporary that is gone after this
    // statement.
    const auto first = artgen::DrawRecipe(NoiseImage(7)).images[0].texture.RawPixels();
    const auto again = artgen::DrawRecipe(NoiseImage(7)).images[0].texture.RawPixels();
    const auto other = artgen::DrawRecipe(NoiseImage(8)).images[0].texture.RawPixels();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    int low = 255, high = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) {
        EXPECT_EQ(first[i], first[i + 1]);
        EXPECT_EQ(first[i], first[i + 2]);
        EXPECT_EQ(first[i + 3], 255);
        low = std::min<int>(low, first[i]);
        high = std::max<int>(high, first[i]);
    }
    // Varied, not flat: the octaves spread the values over much of the range.
    EXPECT_GT(high - low, 100) << low << ".." << high;
}

struct BadCase {
    std::string name;
    std::string recipe;
    std::string error;
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

// A layer without faults, so that cases about a width or a name go wrong in that one place. It
// must be defined before kBadCases, which joins it into its texts while it is initialised.
const std::string kCircle = R"({"shape": "circle", "center": [8, 8], "radius": 4, "fill": {"color": "#ffffff"}})";
// Wraps one layer in a 16 x 16 picture, so that its errors start at images[0].layers[0]. The texts
// are pasted in without escaping and have to be valid inside JSON already.
std::string Image(const std::string& layer, const std::string& name = "probe") {
    return R"({"bundle": "commons_visual", "images": [{"name": ")" + name + R"(", "width": 16, "height": 16, "layers": [)" +
           layer + "]}]}";
}

// The order of checks shows in NoBundle: its image list is empty as well, yet the missing bundle
// is reported. In BackwardStops the second stop lies at 0.2 after 0.6, so it is the one named.
// MeshNameClimbsOut has two backslashes in a raw string, which JSON reads as one, and the expected
// text, an ordinary literal, also holds one.
const BadCase kBadCases[] = {
    {"NoBundle", R"({"images": []})", "recipe.bundle: missing"},
    {"UnknownBundle", R"({"bundle": "nope", "images": []})", "recipe.bundle: \"nope\" is no bundle"},
    {"NothingToDraw", R"({"bundle": "commons_visual"})", "recipe: draws nothing"},
    {"RadiusNotANumber", Image(R"({"shape": "circle", "center": [8, 8], "radius": "big", "fill": {"color": "#ffffff"}})"),
     "images[0].layers[0].radius: expected a number"},
    {"MisspeltField",
     Image(R"({"shape": "circle", "center": [8, 8], "radius": 4, "raduis": 5, "fill": {"color": "#ffffff"}})"),
     "images[0].layers[0]: unknown field \"raduis\""},
    {"BadColour", Image(R"({"shape": "circle", "center": [8, 8], "radius": 4, "fill": {"color": "#12"}})"),
     "images[0].layers[0].fill.color: expected a colour"},
    {"UnknownShape", Image(R"({"shape": "blob", "fill": {"color": "#ffffff"}})"),
     "images[0].layers[0].shape: unknown shape \"blob\""},
    {"TwoFills", Image(R"({"shape": "full", "fill": {"color": "#ffffff", "noise": {"seed": 1, "cell": 2, "stops": [[0, "#000000"], [1, "#ffffff"]]}}})"),
     "images[0].layers[0].fill: needs exactly one of"},
    {"BackwardStops",
     Image(R"({"shape": "full", "fill": {"linear": {"from": [0, 0], "to": [1, 0], "stops": [[0.6, "#000000"], [0.2, "#ffffff"]]}}})"),
     "images[0].layers[0].fill.linear.stops[1][0]: stops must not go backwards"},
    {"ZeroWidth", R"({"bundle": "commons_visual", "images": [{"name": "probe", "width": 0, "height": 16, "layers": [)" + kCircle + "]}]}",
     "images[0].width: must be from 1 to 4096"},
    {"UnknownBlend", Image(R"({"shape": "full", "fill": {"color": "#ffffff"}, "blend": "screen"})"),
     "images[0].layers[0].blend: unknown blend \"screen\""},
    {"NoLayers", R"({"bundle": "commons_visual", "images": [{"name": "probe", "width": 4, "height": 4, "layers": []}]})",
     "images[0].layers: expected a list of at least one layer"},
    {"NameClimbsOut", Image(kCircle, "../../escape"), "images[0].name: \"../../escape\" is not a plain asset name"},
    {"NameHoldsAFolder", Image(kCircle, "sub/inner"), "images[0].name: \"sub/inner\" is not a plain asset name"},
    {"NameIsTheParent", Image(kCircle, ".."), "images[0].name: \"..\" is not a plain asset name"},
    {"NameIsEmpty", Image(kCircle, ""), "images[0].name: \"\" is not a plain asset name"},
    {"NameDrawnTwice",
     R"({"bundle": "commons_visual", "images": [{"name": "twice", "width": 4, "height": 4, "layers": [)" + kCircle +
         R"(]}], "meshes": [{"name": "twice", "size": [1, 1]}]})",
     "meshes[0].name: \"twice\" is drawn twice"},
    {"MeshNameClimbsOut", R"({"bundle": "commons_visual", "meshes": [{"name": "..\\up", "size": [1, 1]}]})",
     "meshes[0].name: \"..\\up\" is not a plain asset name"},
};

class ArtRefusals : public ::testing::TestWithParam<BadCase> {};

TEST_P(ArtRefusals, NameTheField) {
    const auto& param = GetParam();
    // Only RecipeError is caught: a slip in a table text that breaks its JSON throws nlohmann's
    // parse error and fails the test instead of passing as a refusal. FAIL returns from the test
    // and throws nothing.
    try {
        artgen::DrawRecipe(json::parse(param.recipe));
        FAIL() << "expected a refusal";
    } catch (const artgen::RecipeError& error) {
        EXPECT_NE(std::string(error.what()).find(param.error), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Art, ArtRefusals, ::testing::ValuesIn(kBadCases), [](const auto& info) { return info.param.name; });

class ArtFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("artgen_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path folder_;
};

TEST_F(ArtFiles, ErrorsNameTheFileAndTheField) {
    const auto bad = Write("recipe_bad.json", Image(R"({"shape": "circle", "center": [8], "radius": 4, "fill": {"color": "#fff"}})"));
    try {
        artgen::DrawRecipeFile(bad);
        FAIL() << "expected a refusal";
    } catch (const artgen::RecipeError& error) {
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the file's path.
        EXPECT_EQ(std::string(error.what()).rfind(bad.string() + ": images[0].layers[0].center: expected [x, y]", 0), 0u)
            << error.what();
    }
    const auto broken = Write("recipe_broken.json", "{\"bundle\": ");
    // The inner catch checks the whole text and throws the error on, since EXPECT_THROW sees only
    // the type. Broken JSON has to arrive as a RecipeError like other faults, not as nlohmann's
    // own exception.
    EXPECT_THROW(
        {
            try {
                artgen::DrawRecipeFile(broken);
            } catch (const artgen::RecipeError& error) {
                EXPECT_EQ(std::string(error.what()), broken.string() + ": not valid JSON");
                throw;
            }
        },
        artgen::RecipeError);
}

// Names that could leave the art folder are refused, and so is a comma, which has no meaning in a
// path. The bundle name is checked as well: ../outside throws.
TEST_F(ArtFiles, OutputStaysInsideTheBundlesArtFolder) {
    EXPECT_EQ(artgen::OutputPath(folder_, "bubbleshooter", "tex_sky", ".png"), folder_ / "bubbleshooter" / "art" / "tex_sky.png");
    for (const std::string name : {"../tex", "..", "a/b", "a\\b", "", "x,y"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(artgen::OutputPath(folder_, "bubbleshooter", name, ".png"), artgen::RecipeError);
    }
    EXPECT_THROW(artgen::OutputPath(folder_, "../outside", "tex", ".png"), artgen::RecipeError);
}

// The game's own recipes: each draws, twice to the same PNG bytes, and together they draw every
// picture and mesh the level's configurations name.
TEST(ArtContent, TheGamesRecipesDrawTheSameBytesTwiceAndCoverTheConfigurations) {
    const fs::path source = QB_SOURCE_DIR;
    // One set serves the pictures and meshes of all recipes, so a name used by two recipes, or by
    // a picture and a mesh, fails at its second insert.
    std::set<std::string> names;
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::directory_iterator(source / "content" / "art")) recipes.push_back(entry.path());
    ASSERT_FALSE(recipes.empty());
    for (const auto& recipe : recipes) {
        SCOPED_TRACE(recipe.string());
        const auto first = artgen::DrawRecipeFile(recipe);
        const auto second = artgen::DrawRecipeFile(recipe);
        ASSERT_EQ(first.images.size(), second.images.size());
        for (std::size_t i = 0; i < first.images.size(); ++i) {
            EXPECT_EQ(first.images[i].texture.EncodeToPNG(), second.images[i].texture.EncodeToPNG()) << first.images[i].name;
            EXPECT_TRUE(names.insert(first.images[i].name).second) << first.images[i].name << " drawn twice";
        }
        for (const auto& mesh : first.meshes) EXPECT_TRUE(names.insert(mesh.name).second) << mesh.name;
    }
    // A missing file gives parse nothing to read, and it throws, as at does on a missing key, so
    // neither can leave a wanted name unchecked.
    const auto read = [&](const char* file) { return json::parse(std::ifstream(source / "content" / "commons_config" / file)); };
    const json backgrounds = read("BackgroundManagerConfiguration.json");
    std::vector<std::string> wanted;
    for (const auto& background : backgrounds.at("backgrounds")) wanted.push_back(background.at("matcap"));
    for (const auto& end : backgrounds.at("endLevelBackgrounds")) {
        wanted.push_back(end.at("backgroundTexture"));
        wanted.push_back(end.at("foregroundTexture"));
    }
    wanted.push_back(read("HighlightVfxConfiguration.json").at("billboardMesh"));
    // These names are listed by hand, not read from a configuration, so a new one is checked only
    // once it is added here.
    for (const char* picture : {"tex_bubble_mask_color", "tex_bubble_mask_alt", "tex_bubble_mask_caustic",
                                "tex_bubble_mask_shadow", "tex_particle_puff", "tex_particle_spark", "tex_particle_star"}) {
        wanted.push_back(picture);
    }
    for (const auto& name : wanted) EXPECT_TRUE(names.contains(name)) << name << " is not drawn";
}

}  // namespace
