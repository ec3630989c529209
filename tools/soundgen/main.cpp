// soundgen: synthesises the game's sound clips from JSON recipes at build time.
//   soundgen <output folder> <recipe.json>...
// Writes <clip name>.wav into the output folder for every clip of every recipe.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "tools/soundgen/synth/SoundRecipe.hpp"

// Handles the recipes in order and stops at the first fault: exit code 2 for wrong usage, 1 for a
// fault, 0 when all is written. Clips of earlier recipes stay in the output folder when a later
// one fails.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: soundgen <output folder> <recipe.json>...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    // With the error_code overload an already existing folder counts as success and a failure is
    // reported below instead of thrown.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "soundgen: cannot create " << out << ": " << error.message() << "\n";
        return 1;
    }
    // Spans all recipes, since their clips share one output folder and a second clip of the same
    // name would overwrite the first.
    std::set<std::string> written;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::ifstream in(path);
        const nlohmann::json recipe = nlohmann::json::parse(in, nullptr, false);
        if (!in.good() && !in.eof()) {
            std::cerr << "soundgen: cannot read " << path << "\n";
            return 1;
        }
        if (recipe.is_discarded()) {
            std::cerr << "soundgen: " << path << ": not valid JSON\n";
            return 1;
        }
        try {
            // Synthesise returns a recipe's clips only once all are rendered, so a recipe with a
            // faulty value writes none of its files.
            for (const auto& clip : soundgen::Synthesise(recipe)) {
                if (!written.insert(clip.name).second) {
                    std::cerr << "soundgen: " << path << ": clip '" << clip.name << "' is made twice\n";
                    return 1;
                }
                const auto bytes = clip.Wav();
                std::ofstream file(out / (clip.name + ".wav"), std::ios::binary);
                file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
                if (!file) {
                    std::cerr << "soundgen: cannot write " << (out / (clip.name + ".wav")) << "\n";
                    return 1;
                }
            }
        } catch (const soundgen::RecipeError& fault) {
            std::cerr << "soundgen: " << path << ": " << fault.what() << "\n";
            return 1;
        }
    }
    std::cout << "soundgen: " << written.size() << " clips in " << out.string() << "\n";
    return 0;
}
