#pragma once
// Links between objects that a template names by path. A template's fields are read while its
// tree is still being built, so a component keeps the paths it was given and resolves them when
// it wakes, against its own object. A path is a list of object names separated by "/", read
// from the component's object: "Arm/Hand" is a grandchild, ".." the parent, "." the object.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::art {

// The transform a path leads to from `from`, or null when a step names no object.
engine::Transform* FindByPath(engine::Transform& from, std::string_view path);

class TemplateReferences {
public:
    // Resolves the path into `target` on Resolve; a path that leads nowhere logs an error naming
    // the field and leaves the target unset.
    void Add(std::string field, std::string path, engine::ObjectRef<engine::Transform>& target);
    // The same for a component of the object the path leads to.
    template <class T>
    void AddComponent(std::string field, std::string path, engine::ObjectRef<T>& target) {
        Push(std::move(field), std::move(path), [&target](engine::Transform& found) {
            T* component = found.GetGameObject().GetComponent<T>();
            if (component != nullptr) target = engine::ObjectRef<T>(component);
            return component != nullptr;
        });
    }
    // Reads the member `field` of a component's template fields as a path, when present.
    void Read(const nlohmann::json& fields, const char* field, engine::ObjectRef<engine::Transform>& target);
    template <class T>
    void ReadComponent(const nlohmann::json& fields, const char* field, engine::ObjectRef<T>& target) {
        if (auto path = PathOf(fields, field)) AddComponent(field, std::move(*path), target);
    }
    // Reads an array of paths; the list gets one entry a path (unset where a path leads nowhere).
    void ReadList(const nlohmann::json& fields, const char* field, std::vector<engine::ObjectRef<engine::Transform>>& list);

    // Resolves every path added so far against the object and forgets them.
    void Resolve(engine::Transform& from);

private:
    using Apply = std::function<bool(engine::Transform& found)>;
    struct Pending {
        std::string field;
        std::string path;
        Apply apply;
    };
    void Push(std::string field, std::string path, Apply apply);
    static std::optional<std::string> PathOf(const nlohmann::json& fields, const char* field);

    std::vector<Pending> pending_;
};

}  // namespace kq::art
