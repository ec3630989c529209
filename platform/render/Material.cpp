/*
 * Builds a material from JSON in two stages. The program name is checked and looked up first, then
 * the blend mode and the four groups of property values are read into the material's own block.
 * Each failure, whether found by a check or thrown by the JSON library, ends as no material with a
 * message in error.
 */
#include "platform/render/Material.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonFields.hpp"
#include "platform/render/Shader.hpp"

namespace render {
namespace {

// Calls read(id, value) for each member of the named object member; false when it is no object.
template <class Read>
bool ForEachMember(const nlohmann::json& json, const char* key, Read read) {
    const auto it = json.find(key);
    // A missing or null group is fine and sets nothing; only a value of another kind fails.
    if (it == json.end() || it->is_null()) return true;
    if (!it->is_object()) return false;
    for (const auto& [name, value] : it->items()) read(Shader::PropertyToID(name), value);
    return true;
}

}  // namespace

std::optional<Material> Material::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "a material is a JSON object";
        return std::nullopt;
    }
    const auto program = json.find("program");
    if (program == json.end() || !program->is_string()) {
        error = "a material names its program";
        return std::nullopt;
    }
    const auto id = Programs::Find(program->get<std::string>());
    if (!id) {
        error = "unknown program " + program->get<std::string>();
        return std::nullopt;
    }
    // Reading a JSON value as the wrong type throws, for example a string under floats; the catch
    // below turns that into an error and the half-filled material is dropped.
    try {
        BlendMode blend = BlendMode::Alpha;
        engine::ReadField(json, "blend", blend);
        // The enum can hold any int read from the data, so 4 or -1 has to be turned away here.
        if (static_cast<int>(blend) < 0 || static_cast<int>(blend) > static_cast<int>(BlendMode::Opaque)) {
            error = "blend outside 0..3";
            return std::nullopt;
        }
        Material material(*id, blend);
        MaterialPropertyBlock& values = material.Values();
        // The groups are read in order and the first one that is not an object stops the rest.
        const bool shapes =
            ForEachMember(json, "floats", [&](int p, const nlohmann::json& v) { values.SetFloat(p, v.get<float>()); }) &&
            ForEachMember(json, "colors",
                          [&](int p, const nlohmann::json& v) {
                              engine::Color c = engine::Color::White();
                              // ReadField looks a field up by key, so the bare colour is wrapped
                              // in a one-member object to be read through it.
                              engine::ReadField(nlohmann::json{{"c", v}}, "c", c);
                              values.SetColor(p, c);
                          }) &&
            ForEachMember(json, "vectors",
                          [&](int p, const nlohmann::json& v) {
                              // Components left out become 0, while a value that is not an object
                              // throws.
                              values.SetVector(p, {v.value("x", 0.0f), v.value("y", 0.0f), v.value("z", 0.0f),
                                                   v.value("w", 0.0f)});
                          }) &&
            ForEachMember(json, "textures",
                          [&](int p, const nlohmann::json& v) { values.SetTexture(p, v.get<std::string>()); });
        if (!shapes) {
            error = "floats, colors, vectors and textures are JSON objects";
            return std::nullopt;
        }
        return material;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace render
