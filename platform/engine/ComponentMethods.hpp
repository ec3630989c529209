#pragma once
// The component methods that data may call by name: animation clip events ("call InvokeEvent on
// the animated object") and wired UI events ({"ref", "method", "args"}). Like the component
// registry it is closed: only a (class, method) pair registered in code can be called, so data
// never reaches anything else. A method takes the event's JSON arguments (null when there are none).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/GameObject.hpp"

namespace engine {

class ComponentMethods {
public:
    // Calls the method if the component is of the entry's class; false when it is not.
    using Invoker = std::function<bool(Component&, const nlohmann::json& args)>;

    struct Entry {
        std::string className;  // the full dotted class name the component registry knows
        std::string method;
        Invoker invoke;
    };

    // A (class, method) pair registered twice is a programming error.
    void Register(std::string className, std::string method, Invoker invoke);

    template <class T>
    void Register(std::string className, std::string method, std::function<void(T&, const nlohmann::json&)> fn) {
        Register(std::move(className), std::move(method),
                 [fn = std::move(fn)](Component& c, const nlohmann::json& args) {
                     auto* typed = dynamic_cast<T*>(&c);
                     if (!typed) return false;
                     fn(*typed, args);
                     return true;
                 });
    }

    // A method without arguments, e.g. Register<AnimationEventActor>(name, "InvokeEvent", &AnimationEventActor::InvokeEvent).
    template <class T>
    void Register(std::string className, std::string method, void (T::*fn)()) {
        Register<T>(std::move(className), std::move(method),
                    std::function<void(T&, const nlohmann::json&)>([fn](T& t, const nlohmann::json&) { (t.*fn)(); }));
    }

    // The entry of a class (as data writes it; a trailing ", AssemblyName" is ignored) and method, or null.
    const Entry* Find(std::string_view className, std::string_view method) const;
    // Whether any class registers a method of that name.
    bool HasMethod(std::string_view method) const;

    // Calls the method on one component; false when its class does not register it.
    bool Invoke(Component& component, std::string_view method, const nlohmann::json& args) const;
    // Calls the method on every component of the object whose class registers it, in component
    // order, and says how many were called (an animation event with no receiver calls none).
    std::size_t InvokeOnObject(GameObject& object, std::string_view method, const nlohmann::json& args) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
