#pragma once
// A template (prefab): a JSON description of an object tree that can be instantiated any number
// of times. The form:
//   { "name": "Launcher", "layer": 5, "active": true,
//     "transform": { "position": {"x":0,"y":1,"z":0}, "rotation": {"x":0,"y":0,"z":0,"w":1},
//                    "scale": {"x":1,"y":1,"z":1} },
//     "components": [ { "class": "KQ.Lib.Some.Component", "fields": { "speed": 2 } } ],
//     "children": [ { "name": "Muzzle", ... } ] }
// Every member may be missing and keeps its default; a member of the wrong kind makes the whole
// template unreadable (a logged error, no template).
//
// A node may instead nest another template, expanded when it is read:
//   { "template": "CommonButton", "name": "Accept",
//     "fields": { ".": {"UI.Button": {"interactable": false}}, "Caption": {"UI.Label": {"text": "OK"}} } }
// The nested template's tree takes the node's place; the node's name, layer, active flag and
// transform (when given) replace its root's; "fields" maps paths inside it ("." its root) to
// class names and fields merged over that component's; the node's own components and children
// are added. A template that nests itself, directly or through others, is refused, as is a name
// the template library does not have.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.hpp"

namespace engine {

struct TemplateComponent {
    std::string className;
    nlohmann::json fields = nlohmann::json::object();
};

struct TemplateNode {
    std::string name = "GameObject";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Reads a template from JSON text; bad JSON or a bad member logs an error naming the
    // template and gives none.
    static std::optional<Template> Parse(std::string_view json, std::string name);
    static std::optional<Template> FromJson(const nlohmann::json& json, std::string name);

    // Where nested templates are found by name (the JSON of each); none: nesting is refused.
    using Library = std::function<std::optional<nlohmann::json>(const std::string& name)>;
    static void SetLibrary(Library library);

    const std::string& Name() const { return name_; }
    const TemplateNode& Root() const { return root_; }

private:
    std::string name_;
    TemplateNode root_;
};

}  // namespace engine
