/*
 * Finds and calls component methods by name in a flat list, searched in order of registration.
 * Find matches a class and method exactly, while Invoke goes by method name and lets each entry's
 * invoker decide whether the component fits.
 */
#include "platform/engine/ComponentMethods.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.hpp"

namespace engine {

void ComponentMethods::Register(std::string className, std::string method, Invoker invoke) {
    // Find drops an assembly suffix from the name asked for, not from stored names, so className
    // must be registered without one.
    if (Find(className, method)) {
        throw std::logic_error("component method registered twice: " + className + "." + method);
    }
    entries_.push_back(Entry{std::move(className), std::move(method), std::move(invoke)});
}

const ComponentMethods::Entry* ComponentMethods::Find(std::string_view className, std::string_view method) const {
    const std::string_view name = ComponentRegistry::ClassNameOf(className);
    for (const Entry& e : entries_) {
        if (e.className == name && e.method == method) return &e;
    }
    return nullptr;
}

bool ComponentMethods::HasMethod(std::string_view method) const {
    for (const Entry& e : entries_) {
        if (e.method == method) return true;
    }
    return false;
}

bool ComponentMethods::Invoke(Component& component, std::string_view method, const nlohmann::json& args) const {
    for (const Entry& e : entries_) {
        // When two classes register the same method name, the entry of the wrong class returns
        // false and the search goes on. The first entry that accepts ends it, so a component is
        // called at most once.
        if (e.method == method && e.invoke(component, args)) return true;
    }
    return false;
}

std::size_t ComponentMethods::InvokeOnObject(GameObject& object, std::string_view method,
                                             const nlohmann::json& args) const {
    std::size_t called = 0;
    for (Component* c : object.Components()) {
        if (Invoke(*c, method, args)) ++called;
    }
    return called;
}

}  // namespace engine
