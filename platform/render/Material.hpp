#pragma once
// A material: the program that turns a renderer's triangles into coloured, textured ones, the
// blend mode they are drawn with and default property values. Materials are JSON assets:
//   {"program": "Sprite", "blend": 0, "floats": {"_Intensity": 1}, "colors": {"_Color": {"r":1,...}},
//    "vectors": {"_PushOrigin": {"x":0,"y":0,"z":0,"w":0}}, "textures": {"_MainTex": "bubble"}}
// The program is looked up in the closed program registry; a name that is not there makes no
// material, whatever the data says.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Program.hpp"

namespace render {

// How drawn pixels combine with what is already there.
enum class BlendMode { Alpha = 0, Additive = 1, Multiply = 2, Opaque = 3 };

class Material {
public:
    explicit Material(ProgramId program = ProgramId::Sprite, BlendMode blend = BlendMode::Alpha)
        : program_(program), blend_(blend) {}

    // The material the JSON describes, or none (with the reason in error) when it is not an
    // object, names no registered program or has a member of the wrong kind.
    static std::optional<Material> FromJson(const nlohmann::json& json, std::string& error);

    ProgramId Program() const { return program_; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    // The material's own values (over the program's defaults).
    const MaterialPropertyBlock& Values() const { return values_; }
    MaterialPropertyBlock& Values() { return values_; }

private:
    ProgramId program_;
    BlendMode blend_;
    MaterialPropertyBlock values_;
};

using MaterialHandle = std::shared_ptr<const Material>;

}  // namespace render
