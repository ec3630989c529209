#pragma once
// The art tool's drawing: JSON recipes of layered shapes, each filled with a colour, a gradient
// or fixed-seed noise, drawn with supersampled edges into RGBA textures (single pictures or
// sprite strips of several frames side by side), and billboard meshes. The same recipe always
// gives the same pixels.
//
// A recipe file:
//   {"bundle": "commons_visual",
//    "images": [{"name": "tex_particle_star", "width": 64, "height": 64, "frames": 1, "supersample": 4,
//                "layers": [{"shape": "star", "center": [32, 32], "outer": 30, "inner": 12, "points": 5,
//                            "fill": {"color": "#fff3b0"}}]}],
//    "meshes": [{"name": "mesh_quad", "size": [1, 1]}]}
// Coordinates and lengths are in pixels of one frame, y down. Any number inside a layer may be
// {"from": a, "to": b}: it then runs linearly from a on the first frame to b on the last.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Texture2D.hpp"

namespace artgen {

// A recipe that cannot be drawn; the message names the field ("images[2].layers[0].radius: ...")
// and, when read from a file, the file.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DrawnImage {
    std::string bundle;
    std::string name;
    int frames = 1;
    render::Texture2D texture{1, 1};
};

struct DrawnMesh {
    std::string bundle;
    std::string name;
    nlohmann::json mesh;  // {"vertices": [[x, y, z]...], "uv": [[u, v]...], "triangles": [...]}
};

struct DrawnRecipe {
    std::vector<DrawnImage> images;
    std::vector<DrawnMesh> meshes;
};

// Draws one recipe; throws RecipeError naming the faulty field.
DrawnRecipe DrawRecipe(const nlohmann::json& recipe);
// Reads and draws one recipe file; errors name the file and the field.
DrawnRecipe DrawRecipeFile(const std::filesystem::path& file);

// The file an asset goes to: <content folder>/<bundle>/art/<name><extension>. Throws
// RecipeError when the bundle is unknown or the name is not a plain asset name, so nothing is
// ever written outside that folder.
std::filesystem::path OutputPath(const std::filesystem::path& contentFolder, const std::string& bundle,
                                 const std::string& name, const std::string& extension);

// Every picture on one sheet over a checkerboard, in the order given, rows wrapping.
render::Texture2D ContactSheet(const std::vector<const DrawnImage*>& images);

}  // namespace artgen
