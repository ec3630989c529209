/*
 * Reads JSON into a tree of template nodes, expanding references to other templates on the way.
 * Parse hands the parsed text to FromJson, which starts the recursion in ReadNode; a node with a
 * "template" member goes through ReadNested, which fetches that template from the shared library
 * and lays the node's changes over it. Every reader carries a path for its messages and throws on
 * bad input. FromJson catches, logs and returns nothing, so a half-read tree never gets out. The
 * library has to be set before reading a template that nests others.
 */
#include "platform/engine/Template.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/engine/Log.hpp"

namespace engine {
namespace {
using nlohmann::json;

// A member of the wrong kind, with the path to it.
struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns null for a member that is absent or JSON null, so callers fall back to their default.
// The pointer refers into the given object and lives no longer than it. Asking for number_float
// accepts any number, because JSON 1 is stored as an integer and would fail an exact type match.
const json* Member(const json& object, const char* key, json::value_t kind, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    const bool numberWanted = kind == json::value_t::number_float;
    const bool matches = numberWanted ? it->is_number() : it->type() == kind;
    if (!matches) throw TemplateError(path + "." + key + " has the wrong kind");
    return &*it;
}

float Number(const json& object, const char* key, float fallback, const std::string& path) {
    const json* v = Member(object, key, json::value_t::number_float, path);
    return v == nullptr ? fallback : v->get<float>();
}

// Each missing axis takes its own fallback: a scale of {"x": 2} with fallback one gives (2, 1, 1).
Vector3 ReadVector(const json& object, const char* key, Vector3 fallback, const std::string& path) {
    const json* v = Member(object, key, json::value_t::object, path);
    if (v == nullptr) return fallback;
    const std::string at = path + "." + key;
    return {Number(*v, "x", fallback.x, at), Number(*v, "y", fallback.y, at), Number(*v, "z", fallback.z, at)};
}

Quaternion ReadRotation(const json& object, const std::string& path) {
    const json* v = Member(object, "rotation", json::value_t::object, path);
    if (v == nullptr) return Quaternion::Identity();
    const std::string at = path + ".rotation";
    return {Number(*v, "x", 0.0f, at), Number(*v, "y", 0.0f, at), Number(*v, "z", 0.0f, at),
            Number(*v, "w", 1.0f, at)};
}

Template::Library& LibraryOf() {
    static Template::Library library;
    return library;
}

// Declared early because ReadNested and ReadNode call each other.
TemplateNode ReadNode(const json& node, const std::string& path, std::vector<std::string>& nesting);

// Follows child names separated by slashes, so "Body/Arm" goes to Body, then its child Arm. An
// empty path or "." means the root itself, and a missing name gives null. Among siblings with the
// same name the first one wins.
TemplateNode* NodeAt(TemplateNode& root, std::string_view path) {
    TemplateNode* node = &root;
    while (node != nullptr && !path.empty() && path != ".") {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        TemplateNode* next = nullptr;
        for (auto& child : node->children) {
            if (child.name == part) {
                next = &child;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node;
}

// A node that nests another template: that template's tree with the node's changes.
TemplateNode ReadNested(const json& node, const std::string& path, std::vector<std::string>& nesting) {
    const std::string name = node["template"].get<std::string>();
    // Nesting holds the templates now being expanded, outermost first. If A nests B and B nests A,
    // the list is A, B when A turns up again, and the message shows A > B > A. Without this check
    // the recursion would not end.
    for (const std::string& open : nesting) {
        if (open == name) {
            std::string chain;
            for (const std::string& n : nesting) chain += n + " > ";
            throw TemplateError(path + " nests \"" + name + "\" inside itself (" + chain + name + ")");
        }
    }
    const Template::Library& library = LibraryOf();
    const std::optional<json> nested = library ? library(name) : std::nullopt;
    if (!nested) throw TemplateError(path + " nests \"" + name + "\", which is not in the template library");
    nesting.push_back(name);
    TemplateNode result = ReadNode(*nested, path + "<" + name + ">", nesting);
    // Popped once expanded, so the same template may appear several times side by side; only
    // nesting within itself is refused.
    nesting.pop_back();
    json own = node;
    // With "template" still present, ReadNode would come straight back here for the same node.
    own.erase("template");
    const json fields = own.contains("fields") ? own["fields"] : json::object();
    own.erase("fields");
    if (!fields.is_object()) throw TemplateError(path + ".fields has the wrong kind");
    const TemplateNode changes = ReadNode(own, path, nesting);
    // Changes holds defaults for whatever the node left out, so presence in the JSON decides what
    // overrides the nested root.
    if (own.contains("name")) result.name = changes.name;
    if (own.contains("layer")) result.layer = changes.layer;
    if (own.contains("active")) result.active = changes.active;
    // The transform is replaced as a whole: a node giving only a position also resets rotation to
    // identity and scale to one.
    if (own.contains("transform")) {
        result.position = changes.position;
        result.rotation = changes.rotation;
        result.scale = changes.scale;
    }
    // Field changes are applied before the node's own components and children are appended, so
    // paths and class names here reach only what the nested template brought.
    for (const auto& [at, classes] : fields.items()) {
        TemplateNode* target = NodeAt(result, at);
        if (target == nullptr) throw TemplateError(path + ".fields names \"" + at + "\", which is not in \"" + name + "\"");
        if (!classes.is_object()) throw TemplateError(path + ".fields." + at + " has the wrong kind");
        for (const auto& [className, values] : classes.items()) {
            const std::string& wanted = className;  // a lambda may not capture a structured binding (clang 14)
            // With several components of one class, the first gets the changes.
            auto it = std::find_if(target->components.begin(), target->components.end(),
                                   [&wanted](const TemplateComponent& c) { return c.className == wanted; });
            if (it == target->components.end()) {
                throw TemplateError(path + ".fields." + at + " names the class \"" + className + "\", which is not there");
            }
            if (!values.is_object()) throw TemplateError(path + ".fields." + at + "." + className + " has the wrong kind");
            // A merge patch keeps unmentioned fields, merges objects, replaces arrays whole and
            // removes keys set to null: {"a": 1, "b": 2} patched with {"b": null, "c": 3} becomes
            // {"a": 1, "c": 3}.
            it->fields.merge_patch(values);
        }
    }
    for (const auto& c : changes.components) result.components.push_back(c);
    for (const auto& c : changes.children) result.children.push_back(c);
    return result;
}

TemplateNode ReadNode(const json& node, const std::string& path, std::vector<std::string>& nesting) {
    if (!node.is_object()) throw TemplateError(path + " is not an object");
    // Only the presence of the member matters here; ReadNested reads the name again.
    if (const json* nested = Member(node, "template", json::value_t::string, path)) {
        (void)nested;
        return ReadNested(node, path, nesting);
    }
    TemplateNode result;
    if (const json* name = Member(node, "name", json::value_t::string, path)) result.name = name->get<std::string>();
    if (const json* layer = Member(node, "layer", json::value_t::number_float, path)) {
        result.layer = layer->get<int>();
        if (result.layer < 0 || result.layer > 31) throw TemplateError(path + ".layer is outside 0..31");
    }
    if (const json* active = Member(node, "active", json::value_t::boolean, path)) result.active = active->get<bool>();
    if (const json* transform = Member(node, "transform", json::value_t::object, path)) {
        const std::string at = path + ".transform";
        result.position = ReadVector(*transform, "position", Vector3::Zero(), at);
        result.rotation = ReadRotation(*transform, at);
        result.scale = ReadVector(*transform, "scale", Vector3::One(), at);
    }
    if (const json* components = Member(node, "components", json::value_t::array, path)) {
        for (size_t i = 0; i < components->size(); ++i) {
            const json& entry = (*components)[i];
            const std::string at = path + ".components[" + std::to_string(i) + "]";
            if (!entry.is_object()) throw TemplateError(at + " is not an object");
            const json* className = Member(entry, "class", json::value_t::string, at);
            if (className == nullptr) throw TemplateError(at + " names no class");
            TemplateComponent component{className->get<std::string>()};
            if (const json* fields = Member(entry, "fields", json::value_t::object, at)) component.fields = *fields;
            result.components.push_back(std::move(component));
        }
    }
    if (const json* children = Member(node, "children", json::value_t::array, path)) {
        for (size_t i = 0; i < children->size(); ++i) {
            result.children.push_back(ReadNode((*children)[i], path + ".children[" + std::to_string(i) + "]", nesting));
        }
    }
    return result;
}
}  // namespace

// Nested trees are copied in while reading, so a new library affects later reads and not templates
// already built.
void Template::SetLibrary(Library library) { LibraryOf() = std::move(library); }

std::optional<Template> Template::Parse(std::string_view text, std::string name) {
    // The last argument turns parse exceptions off; bad text yields a discarded value instead.
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error("Template \"" + name + "\" is not valid JSON");
        return std::nullopt;
    }
    return FromJson(parsed, std::move(name));
}

std::optional<Template> Template::FromJson(const json& json, std::string name) {
    try {
        Template result;
        // Starting the list with this template's own name catches a template that nests itself
        // directly.
        std::vector<std::string> nesting{name};
        result.root_ = ReadNode(json, "root", nesting);
        // Moved only after reading has succeeded, because the handler below still needs the name
        // for its message.
        result.name_ = std::move(name);
        return result;
    } catch (const std::exception& e) {  // TemplateError, or a number out of range
        Log::Error("Template \"" + name + "\" cannot be read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
