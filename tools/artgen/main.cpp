// artgen: draws the game's pictures and meshes from JSON recipes at build time.
//   artgen <content output folder> <contact sheet.png> <recipe.json>...
// Writes <output>/<bundle>/art/<name>.png for every image and <name>.json for every mesh of every
// recipe (the packer packs them with the rest of that bundle), and one contact sheet of all the
// pictures. Earlier output in the art folders is removed first, so a renamed picture leaves nothing behind.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundleEnum.hpp"
#include "tools/artgen/draw/ArtRecipe.hpp"

namespace {

// Binary mode keeps newline bytes untouched on platforms that would otherwise translate them and
// spoil a PNG. The stream doesn't create folders, so callers make the parent folder first; if the
// open fails, the write does nothing and the result is false.
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Draws every recipe in memory before touching the output, so a faulty recipe returns 1 with the
// previous output still in place. Returns 2 for too few arguments and 0 on success.
int Run(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: artgen <content output folder> <contact sheet.png> <recipe.json>...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path sheetPath = argv[2];
    std::vector<artgen::DrawnRecipe> recipes;
    // Keyed by name alone, without the bundle or kind: an image and a mesh both called "a" clash,
    // even in different bundles.
    std::map<std::string, std::string> drawnBy;  // asset name -> recipe file
    try {
        for (int i = 3; i < argc; ++i) {
            recipes.push_back(artgen::DrawRecipeFile(argv[i]));
            // emplace leaves an existing entry alone, so on a clash previous->second still names
            // the recipe that claimed the name first. A name repeated within one recipe shows the
            // same file twice.
            const auto claim = [&](const std::string& name) {
                const auto [previous, inserted] = drawnBy.emplace(name, argv[i]);
                if (!inserted) {
                    throw artgen::RecipeError(std::string(argv[i]) + ": \"" + name + "\" is also drawn by " + previous->second);
                }
            };
            for (const auto& image : recipes.back().images) claim(image.name);
            for (const auto& mesh : recipes.back().meshes) claim(mesh.name);
        }
    } catch (const artgen::RecipeError& error) {
        std::cerr << "artgen: " << error.what() << "\n";
        return 1;
    }

    // Selects the non-throwing filesystem overloads. A folder that could not be created shows up
    // when WriteBytes fails.
    std::error_code ignored;
    for (const auto bundle : kq::lib::assetbundles::kAllAssetBundles) {
        std::filesystem::remove_all(out / std::string(kq::lib::assetbundles::AssetBundleName(bundle)) / "art", ignored);
    }
    // Points into recipes, which must not change from here until the contact sheet is drawn.
    std::vector<const artgen::DrawnImage*> all;
    std::size_t written = 0;
    for (const auto& recipe : recipes) {
        for (const auto& image : recipe.images) {
            const auto path = artgen::OutputPath(out, image.bundle, image.name, ".png");
            std::filesystem::create_directories(path.parent_path(), ignored);
            const auto png = image.texture.EncodeToPNG();
            // An empty encoding counts as failure and is caught before the file is opened. Files
            // written earlier in the run stay.
            if (png.empty() || !WriteBytes(path, std::string(png.begin(), png.end()))) {
                std::cerr << "artgen: cannot write " << path.string() << "\n";
                return 1;
            }
            all.push_back(&image);
            ++written;
        }
        for (const auto& mesh : recipe.meshes) {
            const auto path = artgen::OutputPath(out, mesh.bundle, mesh.name, ".json");
            std::filesystem::create_directories(path.parent_path(), ignored);
            if (!WriteBytes(path, mesh.mesh.dump(1) + "\n")) {
                std::cerr << "artgen: cannot write " << path.string() << "\n";
                return 1;
            }
            ++written;
        }
    }
    // A bare name such as "sheet.png" has no parent folder to create.
    if (sheetPath.has_parent_path()) std::filesystem::create_directories(sheetPath.parent_path(), ignored);
    const auto sheet = artgen::ContactSheet(all).EncodeToPNG();
    if (sheet.empty() || !WriteBytes(sheetPath, std::string(sheet.begin(), sheet.end()))) {
        std::cerr << "artgen: cannot write " << sheetPath.string() << "\n";
        return 1;
    }
    std::cout << "artgen: " << written << " assets in " << out.string() << ", contact sheet " << sheetPath.string() << "\n";
    return 0;
}

}  // namespace

// Also catches what Run's own handler doesn't cover, such as a RecipeError from OutputPath during
// writing.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "artgen: " << error.what() << "\n";
        return 1;
    }
}
