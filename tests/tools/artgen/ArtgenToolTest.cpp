// The art tool's executable as the build runs it: pictures, meshes and the contact sheet land in
// the bundles' art folders, earlier output there is replaced, and a refused recipe changes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Texture2D.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the tool as a child process through the shell and judges it by its exit code, its printed
// text and the files it leaves behind. SetUp puts two valid recipes into an empty scratch
// directory, and tests add more files with Write. Run hands recipes to the tool by file name and
// keeps its log, then Read and Picture load results for checking. Output, contact sheet and log
// are placed under root_, so one remove_all clears a test's traces.
class ArtgenTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes that run side by side. Tests in one process
        // share the name, so the directory is emptied before use.
        root_ = fs::temp_directory_path() / ("artgen_tool_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        Write("recipe_a.json", R"({"bundle": "commons_visual",
            "images": [{"name": "probe_dot", "width": 8, "height": 6, "frames": 2,
                        "layers": [{"shape": "circle", "center": [4, 3], "radius": 2, "fill": {"color": "#ff0000"}}]}],
            "meshes": [{"name": "probe_quad", "size": [2, 1]}]})");
        Write("recipe_b.json", R"({"bundle": "bubbleshooter",
            "images": [{"name": "probe_sky", "width": 4, "height": 4,
                        "layers": [{"shape": "full", "fill": {"color": "#3080ff"}}]}]})");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = root_ / name;
        // An output stream does not create folders, and some names have them, such as
        // "out/commons_audio/clips/pop.wav".
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs the tool over the named recipes; its exit code, with what it printed in `output`.
    int Run(const std::vector<std::string>& recipes, std::string& output) {
        // The output folder comes first, then the contact sheet, then one or more recipes.
        std::string command = std::string(QB_ARTGEN_EXECUTABLE) + " " + (root_ / "out").string() + " " +
                              (root_ / "sheet" / "contact.png").string();
        for (const auto& recipe : recipes) command += " " + (root_ / recipe).string();
        // Standard output is redirected first so that 2>&1 sends errors to the same file. Each run
        // overwrites the log, so `output` holds the latest run alone.
        command += " >" + (root_ / "log.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        output = Read(root_ / "log.txt");
        // std::system gives a wait status that must be unpacked. The -1 for an abnormal end
        // matches neither 0 nor 1, the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    render::Texture2D Picture(const fs::path& path) {
        const std::string bytes = Read(path);
        render::Texture2D texture(1, 1);
        // ASSERT macros cannot be used in a function that returns a value, so a failed decode is
        // recorded here and the caller carries on.
        EXPECT_TRUE(texture.LoadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) << path;
        return texture;
    }

    fs::path root_;
};

TEST_F(ArtgenTool, WritesEachAssetIntoItsBundlesArtFolderAndAContactSheet) {
    std::string output;
    ASSERT_EQ(Run({"recipe_a.json", "recipe_b.json"}, output), 0) << output;
    const fs::path out = root_ / "out";
    const auto strip = Picture(out / "commons_visual/art/probe_dot.png");
    EXPECT_EQ(strip.Width(), 16);  // two frames of 8
    EXPECT_EQ(strip.Height(), 6);
    // The circle's centre is (4, 3) in the first frame and (4 + 8, 3) in the second. The corner
    // (0, 0) lies 5 pixels from the centre, outside the radius of 2.
    EXPECT_EQ(strip.GetPixel(4, 3).a, 1.0f);
    EXPECT_EQ(strip.GetPixel(12, 3).a, 1.0f);
    EXPECT_EQ(strip.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(Picture(out / "bubbleshooter/art/probe_sky.png").Width(), 4);
    const auto mesh = nlohmann::json::parse(Read(out / "commons_visual/art/probe_quad.json"));
    EXPECT_EQ(mesh.at("vertices").size(), 4u);
    // A 2 by 1 quad centred on the origin reaches 1.0 in x and 0.5 in y, which is this corner. The
    // two triangles share the diagonal from vertex 0 to vertex 2.
    EXPECT_EQ(mesh.at("vertices")[2], (nlohmann::json{1.0, 0.5, 0.0}));
    EXPECT_EQ(mesh.at("triangles"), (nlohmann::json{0, 1, 2, 0, 2, 3}));
    const auto sheet = Picture(root_ / "sheet/contact.png");
    EXPECT_GT(sheet.Width(), 16);
    // Two images and one mesh make three; the contact sheet is not counted.
    EXPECT_NE(output.find("artgen: 3 assets in"), std::string::npos) << output;
}

TEST_F(ArtgenTool, ARerunReplacesTheArtFoldersAndNothingElse) {
    std::string output;
    // One stray file lies inside an art folder and must go; the other lies in a bundle's clips
    // folder and must stay.
    Write("out/commons_visual/art/renamed_long_ago.png", "old");
    Write("out/commons_audio/clips/pop.wav", "sound");
    ASSERT_EQ(Run({"recipe_a.json", "recipe_b.json"}, output), 0) << output;
    EXPECT_FALSE(fs::exists(root_ / "out/commons_visual/art/renamed_long_ago.png"));
    EXPECT_TRUE(fs::exists(root_ / "out/commons_visual/art/probe_dot.png"));
    EXPECT_EQ(Read(root_ / "out/commons_audio/clips/pop.wav"), "sound");
    // The second run must reproduce the picture byte for byte, so unchanged recipes give unchanged
    // files.
    const std::string first = Read(root_ / "out/commons_visual/art/probe_dot.png");
    ASSERT_EQ(Run({"recipe_a.json", "recipe_b.json"}, output), 0) << output;
    EXPECT_EQ(Read(root_ / "out/commons_visual/art/probe_dot.png"), first);
}

TEST_F(ArtgenTool, ARefusedRecipeNamesItsFileAndWritesNothing) {
    std::string output;
    // A successful run comes first, so there is earlier output that a refused run could damage.
    ASSERT_EQ(Run({"recipe_a.json"}, output), 0) << output;
    const std::string before = Read(root_ / "out/commons_visual/art/probe_dot.png");
    // The first case reuses a name across bundles and across kinds, a mesh against an image.
    // `expected` is a std::string because that message contains a path known only at run time.
    struct {
        const char* recipe;
        std::string expected;
    } cases[] = {
        {R"({"bundle": "bubbleshooter", "meshes": [{"name": "probe_dot", "size": [1, 1]}]})",
         "recipe_c.json: \"probe_dot\" is also drawn by " + (root_ / "recipe_a.json").string()},
        {R"({"bundle": "bubbleshooter", "images": [{"name": "../../outside", "width": 4, "height": 4,
              "layers": [{"shape": "full", "fill": {"color": "#ffffff"}}]}]})",
         "recipe_c.json: images[0].name: \"../../outside\" is not a plain asset name"},
        {R"({"bundle": "bubbleshooter", "images": [{"name": "fine", "width": 4, "height": 4,
              "layers": [{"shape": "full", "fill": {"colour": "#ffffff"}}]}]})",
         "recipe_c.json: images[0].layers[0].fill: unknown field \"colour\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Write("recipe_c.json", c.recipe);
        EXPECT_EQ(Run({"recipe_a.json", "recipe_c.json"}, output), 1);
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
        EXPECT_EQ(Read(root_ / "out/commons_visual/art/probe_dot.png"), before);
        // Only the refused recipe names this bundle, so even an empty folder would show that
        // writing had begun.
        EXPECT_FALSE(fs::exists(root_ / "out/bubbleshooter"));
        EXPECT_FALSE(fs::exists(root_ / "outside.png"));
    }
}

}  // namespace
