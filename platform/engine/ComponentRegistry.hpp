#pragma once
// The component classes that data may name: each registers its full dotted class name, a
// creator and a binder of its JSON fields. It is closed: a name that was not registered creates
// nothing. A trailing ", AssemblyName" in data is ignored.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/GameObject.hpp"

namespace engine {

class ComponentMethods;

// What a template offers the components it makes once its whole tree is built: the objects at
// paths below its root, the closed method table for wired events, and its name for errors.
class TemplateRefs {
public:
    virtual ~TemplateRefs() = default;
    // The object at the path of names below the template's root ("" or ".": the root), or null.
    virtual GameObject* Find(std::string_view path) const = 0;
    // The method table wired events may call; null: none may be wired.
    virtual const ComponentMethods* Methods() const = 0;
    // Logs an error naming the template.
    virtual void Error(const std::string& message) const = 0;
};

class ComponentRegistry {
public:
    // Adds a new component of the class to the object (hooks follow the object's state).
    using Creator = std::function<Component&(GameObject&)>;
    // Reads the component's fields from a JSON object; missing members keep their values.
    using Binder = std::function<void(Component&, const nlohmann::json&)>;

    // Reads the fields that refer to other objects of the template ({"ref": path}, wired events),
    // after the whole tree is built.
    using Linker = std::function<void(Component&, const nlohmann::json&, const TemplateRefs&)>;

    struct Entry {
        std::string fullName;
        Creator create;
        Binder bind;  // empty: the class has no data fields
        Linker link;  // empty: the class refers to nothing
    };

    // A name registered twice is a programming error.
    void Register(std::string fullName, Creator create, Binder bind = {});

    template <class T>
    void Register(std::string fullName, std::function<void(T&, const nlohmann::json&)> bind = {}) {
        Binder erased;
        if (bind) {
            erased = [bind = std::move(bind)](Component& c, const nlohmann::json& fields) {
                bind(static_cast<T&>(c), fields);
            };
        }
        Register(
            std::move(fullName), [](GameObject& o) -> Component& { return o.AddComponent<T>(); }, std::move(erased));
    }

    // Adds the linker of a registered class.
    void SetLinker(std::string_view fullName, Linker link);
    template <class T>
    void SetLinker(std::string_view fullName, std::function<void(T&, const nlohmann::json&, const TemplateRefs&)> link) {
        SetLinker(fullName, [link = std::move(link)](Component& c, const nlohmann::json& f, const TemplateRefs& refs) {
            link(static_cast<T&>(c), f, refs);
        });
    }

    // The entry of a class name as data writes it, or null.
    const Entry* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The class name without a trailing ", AssemblyName" and surrounding blanks.
    static std::string_view ClassNameOf(std::string_view name);

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
