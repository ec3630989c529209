// Every picture, material and mesh the packed content names is packed too, and is what its name
// says: a texture decodes as a PNG, a material reads as a material of the render layer (its own
// textures packed in turn), a mesh has its vertices, uv and triangles. The names are read from the
// members that name them in any JSON asset: a template's renderers ("sprite", "material"), a
// material's "textures", and a configuration's members named after materials, meshes, textures,
// sprites and matcaps. A failure names the asset, the member and the missing name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PackedContent.hpp"
#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture2D.hpp"

namespace {

using namespace contenttest;
using kq::lib::assetbundles::AssetKind;

enum class Reference { Texture, Material, Mesh };

const char* NameOf(Reference kind) {
    switch (kind) {
        case Reference::Texture:
            return "texture";
        case Reference::Material:
            return "material";
        case Reference::Mesh:
            return "mesh";
    }
    return "?";
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a member of that name refers to, when it names an art asset.
std::optional<Reference> ReferenceOf(const std::string& key) {
    const std::string k = Lower(key);
    if (k.find("material") != std::string::npos) return Reference::Material;
    if (k.find("mesh") != std::string::npos) return Reference::Mesh;
    if (k == "sprite" || k == "matcap" || k.find("texture") != std::string::npos) return Reference::Texture;
    return std::nullopt;
}

struct Named {
    Reference kind;
    std::string name;
    std::string where;  // "<bundle>/<asset>: <member path>"
};

// Every art name in the JSON, found by its member's name (strings, or lists of strings).
void Collect(const Json& json, const std::string& where, std::optional<Reference> as, std::vector<Named>& out) {
    if (json.is_string()) {
        if (as && !json.get<std::string>().empty()) out.push_back({*as, json.get<std::string>(), where});
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) Collect(json[i], where + "[" + std::to_string(i) + "]", as, out);
    } else if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            // A material's "textures" is a map of property to texture name.
            std::optional<Reference> member = ReferenceOf(key);
            if (as == Reference::Texture && key.starts_with("_")) member = Reference::Texture;
            Collect(value, where + "." + key, member, out);
        }
    }
}

struct Packed {
    std::map<std::string, std::pair<std::string, AssetKind>> assets;  // name -> bundle, kind
    std::vector<Named> references;
    std::vector<std::string> bundles;
};

const Packed& Content() {
    static const Packed packed = [] {
        Packed p;
        p.bundles = PackedBundleNames();
        for (const std::string& bundleName : p.bundles) {
            const auto bundle = Bundle(bundleName);
            if (!bundle) continue;
            for (const auto& entry : bundle->Entries()) {
                p.assets[entry.name] = {bundleName, entry.kind};
                if (entry.kind != AssetKind::Json) continue;
                const auto text = bundle->Text(entry.name);
                const Json json = Json::parse(text.value_or(""), nullptr, false);
                Collect(json, bundleName + "/" + entry.name + ":", std::nullopt, p.references);
            }
        }
        return p;
    }();
    return packed;
}

// Why the named asset is not what the reference needs, or empty when it is.
std::string Fault(const Named& reference) {
    // The render layer's own meshes are no assets.
    if (reference.kind == Reference::Mesh && render::Mesh::BuiltIn(reference.name)) return {};
    const auto& assets = Content().assets;
    const auto it = assets.find(reference.name);
    if (it == assets.end()) return "no bundle packs it";
    const auto bundle = Bundle(it->second.first);
    const auto* entry = bundle ? bundle->Find(reference.name) : nullptr;
    if (entry == nullptr) return "its bundle does not open";
    const auto bytes = bundle->Bytes(*entry);
    switch (reference.kind) {
        case Reference::Texture: {
            render::Texture2D texture(1, 1);
            if (!texture.LoadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) return "it is no PNG";
            return {};
        }
        case Reference::Material: {
            const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            std::string error;
            if (!render::Material::FromJson(json, error)) return "it is no material: " + error;
            return {};
        }
        case Reference::Mesh: {
            const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
            for (const char* member : {"vertices", "uv", "triangles"}) {
                if (!json.is_object() || !json.contains(member) || !json.at(member).is_array() || json.at(member).empty())
                    return std::string("it is no mesh: no ") + member;
            }
            return {};
        }
    }
    return "?";
}

TEST(PackedArtReferences, EveryTextureMaterialAndMeshThatContentNamesIsPacked) {
    const Packed& packed = Content();
    ASSERT_GE(packed.bundles.size(), 10u) << "the build has not packed its bundles in " << PackedBundlesFolder();
    std::map<Reference, std::set<std::string>> checked;
    for (const Named& reference : packed.references) {
        const std::string fault = Fault(reference);
        EXPECT_TRUE(fault.empty()) << reference.where << " names the " << NameOf(reference.kind) << " \""
                                   << reference.name << "\", but " << fault;
        checked[reference.kind].insert(reference.name);
    }
    // The level's art: its backgrounds, props, highlights and critters are all named somewhere.
    EXPECT_GE(checked[Reference::Texture].size(), 40u);
    EXPECT_GE(checked[Reference::Material].size(), 11u);
    EXPECT_GE(checked[Reference::Mesh].size(), 1u);
    for (const char* name : {"tex_bg_forest_sky", "tex_platform_top", "tex_launcher_base", "tex_widescreen_border_left",
                             "tex_rackend_escort_path", "tex_highlight_bubble", "matcap_lake"}) {
        EXPECT_TRUE(checked[Reference::Texture].contains(name)) << name << " is drawn but nothing names it";
    }
}

// The engine layer of every node of a template, with the node's path.
void Layers(const Json& node, const std::string& path, std::vector<std::pair<std::string, int>>& out) {
    if (!node.is_object()) return;
    const std::string at = path + "/" + node.value("name", std::string());
    out.emplace_back(at, node.value("layer", 0));
    for (const auto& child : node.value("children", Json::array())) Layers(child, at, out);
}

TEST(PackedArtReferences, TemplatesLieOnTheGamesRegisteredLayersAndBackgroundsOnTheBackgroundLayer) {
    using kq::lib::utils::LayerUtils;
    engine::LayerMask::ResetNames();
    LayerUtils::ClearCache();
    LayerUtils::RegisterProjectLayers();
    const int background = LayerUtils::IndexOf(LayerUtils::Layers::BubbleShooterBG);
    ASSERT_GE(background, 0);

    std::set<std::string> sections;
    const auto config = Bundle("commons_config");
    ASSERT_NE(config, nullptr);
    const Json backgrounds = Json::parse(config->Text("BackgroundManagerConfiguration").value_or(""), nullptr, false);
    ASSERT_TRUE(backgrounds.is_object());
    for (const auto& entry : backgrounds.value("backgrounds", Json::array())) {
        for (const char* list : {"groundPrefabs", "midPrefabs", "topPrefabs"}) {
            for (const auto& section : entry.value(list, Json::array())) sections.insert(section.value("prefab", ""));
        }
    }
    ASSERT_GE(sections.size(), 3u);

    int templates = 0;
    for (const char* bundleName : {"bubbleshooter", "commons_grulks"}) {
        const auto bundle = Bundle(bundleName);
        ASSERT_NE(bundle, nullptr) << bundleName;
        for (const auto& entry : bundle->Entries()) {
            const Json json = Json::parse(bundle->Text(entry.name).value_or(""), nullptr, false);
            if (!json.is_object() || !json.contains("name") || json.contains("layers")) continue;  // no template
            ++templates;
            std::vector<std::pair<std::string, int>> layers;
            Layers(json, "", layers);
            for (const auto& [path, layer] : layers) {
                EXPECT_FALSE(engine::LayerMask::LayerToName(layer).empty())
                    << entry.name << path << " lies on layer " << layer << ", which the game does not register";
                if (sections.contains(entry.name)) {
                    EXPECT_EQ(layer, background) << entry.name << path << " is a background piece off the background layer";
                }
            }
        }
    }
    EXPECT_GE(templates, 20);
    engine::LayerMask::ResetNames();
    LayerUtils::ClearCache();
}

}  // namespace
